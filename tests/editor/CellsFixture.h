#pragma once
// The cell behaviour on a working image, with the shipped text table held in memory, a
// stand-in host and capsules as the sheet fills them: the set-up the tests of the cells share.
#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "core/cmcContext.h"
#include "editor/cells/indActiveCell.h"
#include "editor/document/KlonraContext.h"
#include "tests/editor/FakeCellHost.h"
#include "tests/editor/ModelImages.h"
#include "tests/editor/ValueEditorFixture.h"
#include "tests/support/FakeWorkspace.h"
#include "tests/support/PlainFakePlatformTest.h"

#include <cstdint>
#include <string>

using namespace klonra;

namespace celltest {

class CellsFixture : public testsupport::PlainFakePlatformTest {
protected:
    void SetUp() override
    {
        context_.texts = &values_.table;
        context_.workspace = &workspace_;
        context_.cellHost = &host_;
        context_.valueHost = &values_;
        context_.services = fakes_.Services();
        CoreContext().textTable = &values_.table;
    }
    void TearDown() override
    {
        CoreContext().textTable = nullptr;
        context_ = {};
    }

    std::uint8_t& Byte(int at) { return workspace_.image[static_cast<std::size_t>(at)]; }
    // The sheet's cell of the definition, for the capsules of make_.
    void On(const std::string& definition)
    {
        make_.cell = cmcCellObj();
        make_.cell.Parse(definition, nullptr, nullptr, false);
    }
    // Runs the capsule on the current cell; mask keeps the repaint the run asked for last.
    CellAnswer Run(cmcCellCapsule& capsule, int executeFlag = 1)
    {
        capsule.redrawData = this;
        capsule.redrawCallback = [](void* data, cmcCellCapsule&, int bits) {
            static_cast<CellsFixture*>(data)->mask = bits;
        };
        mask = 0;
        return indActiveCell::cellBehaviour(&context_, capsule, executeFlag);
    }
    // What the cell of the definition shows when painted.
    std::string Shown(const std::string& definition)
    {
        On(definition);
        cmcCellCapsule& capsule = make_.Key(0);
        indActiveCell::cellBehaviour(&context_, capsule, 0);
        return capsule.outputText;
    }

    testsupport::FakeWorkspace workspace_;
    FakeCellHost host_;
    KlonraContext context_;
    valuetest::FakeValueEditorHost values_{editortest::ShippedLines()};
    valuetest::CapsuleMaker make_;
    int mask = 0;
};

// A cell of the sheets that name it by its id alone.
inline std::string NullCell(const std::string& cellId)
{
    return "{(%CT_Null." + cellId + ")}";
}

} // namespace celltest
