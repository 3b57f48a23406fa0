#pragma once
// The value editors on a text table of the test's own lines, with a host that records the
// windows they open and the events they post, and capsules as the sheet fills them.
#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "core/cmcFCache.h"
#include "core/cmcGTex.h"
#include "editor/values/EditResult.h"
#include "editor/segments/Segchar.h"
#include "editor/values/ValueEditorHost.h"
#include "platform/ProgramPath.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

using namespace klonra;

namespace valuetest {

struct PopupRequest {
    std::string list;
    int cellId;
    int initialIndex;
};

struct BitFieldRequest {
    int pattern;
    int first;
    int last;
    int mode;
};

class FakeValueEditorHost final : public ValueEditorHost {
public:
    explicit FakeValueEditorHost(std::vector<std::string> lines) { table.OpenLines(std::move(lines)); }
    // On the shipped text table.
    FakeValueEditorHost() { table.OpenFile(platform::ProgramFolder() + "/Klonra.OVL"); }

    cmcGTex& Texts() override { return table; }
    cmcFCache& LayoutCache() override { return cache; }
    void OpenPopupList(const cmcCellCapsule&, std::string_view listName, int listCellId, int initialIndex) override
    {
        popups.push_back({std::string(listName), listCellId, initialIndex});
    }
    void OpenBitFieldEditor(const cmcCellCapsule&, int pattern, int first, int last, int mode) override
    {
        bitFields.push_back({pattern, first, last, mode});
    }
    const Segchar& DisplayCharacter() override
    {
        if (segchar == nullptr)
            segchar = std::make_unique<Segchar>(table);
        return *segchar;
    }
    void OpenDisplayTextEditor(const cmcCellCapsule&, std::span<const std::uint8_t>, bool, int,
                               const std::uint8_t*) override
    {
    }
    void OpenCharacterEditor(const cmcCellCapsule&, std::uint16_t) override {}
    void PostEvent(int type) override { events.push_back(type); }

    cmcGTex table;
    std::unique_ptr<Segchar> segchar;
    cmcFCache cache{&table};
    std::vector<PopupRequest> popups;
    std::vector<BitFieldRequest> bitFields;
    std::vector<int> events;
};

// Capsules of the three kinds of run; each keeps what it points at alive.
class CapsuleMaker {
public:
    // A key on the sheet's current cell (0 paints).
    cmcCellCapsule& Key(int key)
    {
        cmcCellCapsule& capsule = Fresh();
        capsule.eventCode = key;
        return capsule;
    }
    // Text committed from the in-place editor.
    cmcCellCapsule& Typed(std::string text)
    {
        cmcCellCapsule& capsule = Fresh();
        capsule.inputKind = InputKind::kTyped;
        capsule.inputText = std::move(text);
        return capsule;
    }
    // The item (cell id, index) chosen in a pop-up list, coming back to the capsule that opened
    // the list: a copy that still carries the Enter that opened it.
    cmcCellCapsule& Choice(int cellId, int index)
    {
        auto item = std::make_unique<cmcCellObj>();
        item->cellId = cellId;
        item->index = index;
        auto parent = std::make_unique<cmcCellCapsule>();
        parent->cell = item.get();
        cmcCellCapsule& capsule = Fresh();
        capsule.eventCode = 13;
        capsule.inputKind = InputKind::kPicked;
        capsule.context = parent.get();
        items_.push_back(std::move(item));
        parents_.push_back(std::move(parent));
        return capsule;
    }
    // A value handed back by a dialog: picked, with no parent.
    cmcCellCapsule& Returned(std::string text)
    {
        cmcCellCapsule& capsule = Fresh();
        capsule.inputKind = InputKind::kPicked;
        capsule.inputText = std::move(text);
        return capsule;
    }

    cmcCellObj cell; // the sheet's cell the capsules run

private:
    cmcCellCapsule& Fresh()
    {
        auto capsule = std::make_unique<cmcCellCapsule>();
        capsule->grid = grid_;
        capsule->cell = &cell;
        capsules_.push_back(std::move(capsule));
        return *capsules_.back();
    }

    // The editors only ask whether a capsule has a grid: any address says it has one.
    char gridStandIn_ = 0;
    const decltype(cmcCellCapsule::grid) grid_ = reinterpret_cast<decltype(cmcCellCapsule::grid)>(&gridStandIn_);
    std::vector<std::unique_ptr<cmcCellCapsule>> capsules_;
    std::vector<std::unique_ptr<cmcCellCapsule>> parents_;
    std::vector<std::unique_ptr<cmcCellObj>> items_;
};

class ValueEditorTest : public testing::Test {
protected:
    explicit ValueEditorTest(std::vector<std::string> lines) : host_(std::move(lines)) {}

    FakeValueEditorHost host_;
    CapsuleMaker make_;
};

// The in-place editor a result asks for: its text and selection.
struct EditorRequest {
    std::string text;
    int selStart;
    int selLength;

    bool operator==(const EditorRequest&) const = default;
};

inline EditorRequest Selection(const cmcCellCapsule& capsule)
{
    return {capsule.outputText, capsule.editValue1, capsule.editValue2};
}

} // namespace valuetest
