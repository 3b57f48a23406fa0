#pragma once
// A sheet on a text table of the test's own lines, run by a behaviour of the test, on a shown
// offscreen window with a palette of known colours, the event bus and manual time.
#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "core/cmcContext.h"
#include "core/cmcEvMan.h"
#include "core/cmcGTex.h"
#include "editor/sheets/cuiGrid.h"
#include "editor/sheets/cuiSheet.h"
#include "editor/document/KlonraContext.h"
#include "platform/Canvas.h"
#include "tests/support/FakePlatformTest.h"
#include "tests/support/WaitUntil.h"

#include <QApplication>
#include <QPalette>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace klonra;

namespace sheettest {

// Colours of the test palette.
inline const QColor kBase(255, 255, 255);
inline const QColor kHighlight(0, 0, 160);
inline const QColor kHighlightText(255, 255, 254);
inline const QColor kButton(200, 200, 200);
inline const QColor kText(0, 0, 0);

// What the behaviour saw of one call.
struct Call {
    cmcCellKey cell;
    int executeFlag;
    int eventCode;
    int popupCommand;
    InputKind inputKind = InputKind::kNone;
    std::string inputText;
    std::uint8_t flags;
    std::uint8_t blockSelected;
    int lowIndex;
    int highIndex;
    cmcCellKey context; // of the context capsule's cell, when there is one
};

// Mark images drawn as solid squares: picture 8 green, 9 red.
class SquareImages final : public platform::ImageList {
public:
    int Count() const override { return 10; }
    int Width() const override { return 16; }
    int Height() const override { return 16; }
    void Draw(platform::PaintCanvas& canvas, int index, int x, int y) const override
    {
        canvas.FillRect(QRect(x, y, 16, 16), index == 9 ? 0x000000FF : 0x0000FF00);
    }
};

class SheetTest : public testsupport::FakePlatformTest {
protected:
    void SetUp() override
    {
        CoreContext().eventBus = &bus_;
        context_.bus = &bus_;
        context_.services = fakes_.Services();
        QPalette palette = parent_.palette();
        palette.setColor(QPalette::Base, kBase);
        palette.setColor(QPalette::Window, kBase);
        palette.setColor(QPalette::Highlight, kHighlight);
        palette.setColor(QPalette::HighlightedText, kHighlightText);
        palette.setColor(QPalette::Button, kButton);
        palette.setColor(QPalette::Text, kText);
        parent_.setPalette(palette);
        parent_.resize(400, 300);
        parent_.show();
    }
    void TearDown() override
    {
        sheet_.reset();
        CoreContext().eventBus = nullptr;
        CoreContext().textTable = nullptr;
    }

    // A new text table with the layout "S": its style line, basic cell and cell lines, then
    // the extra entries. The sheet of the last table goes first.
    void Table(const std::vector<std::string>& cells, const std::string& style = "", const std::string& basic = "{<-}",
               const std::vector<std::string>& extra = {})
    {
        std::vector<std::string> lines{"#S_Style", style, "#S_BasicCell", basic, "#S_Cells"};
        lines.insert(lines.end(), cells.begin(), cells.end());
        lines.insert(lines.end(), extra.begin(), extra.end());
        lines.push_back("#End_Of_Ovl");
        sheet_.reset();
        table_ = std::make_unique<cmcGTex>();
        table_->OpenLines(lines);
        CoreContext().textTable = table_.get();
        context_.texts = table_.get();
    }
    // A sheet of layout "S" on the parent window, not built yet.
    cuiSheet& Make(const cmcCellCapsule* context = nullptr, int initialCellId = 0, int initialIndex = 0)
    {
        sheet_ = std::make_unique<cuiSheet>(&parent_, context, initialCellId, initialIndex, context_, "S",
                                            std::make_shared<SquareImages>());
        sheet_->SetBehaviour(&SheetTest::Behaviour, this);
        return *sheet_;
    }
    // The same, built.
    cuiSheet& Build(const std::vector<std::string>& cells, const std::string& style = "",
                    const std::string& basic = "{<-}", const std::vector<std::string>& extra = {})
    {
        Table(cells, style, basic, extra);
        Make();
        sheet_->Build();
        return *sheet_;
    }
    cuiGrid& Grid() { return *sheet_->Grid(); }
    std::pair<int, int> Cursor() const { return {sheet_->Col(), sheet_->Row()}; }
    // The calls that ran a cell (execute flag 1).
    std::vector<Call> Runs() const
    {
        std::vector<Call> runs;
        for (const Call& call : calls_)
            if (call.executeFlag == 1)
                runs.push_back(call);
        return runs;
    }
    void Activate()
    {
        parent_.activateWindow();
        ASSERT_TRUE(testsupport::WaitUntil([this] { return parent_.isActiveWindow(); }));
    }

    // Records the call; evaluation shows the display text unless onPaint says otherwise, a
    // run answers what onRun says (0 without it).
    static CellAnswer Behaviour(void* data, cmcCellCapsule& capsule, int executeFlag)
    {
        auto* self = static_cast<SheetTest*>(data);
        const cmcCellObj* cell = capsule.cell;
        const cmcCellObj* context = capsule.context != nullptr ? capsule.context->cell : nullptr;
        self->calls_.push_back({cell != nullptr ? cell->GetCellId() : cmcCellKey{}, executeFlag, capsule.eventCode,
                                capsule.popupCommand, capsule.inputKind, capsule.inputText, capsule.flags,
                                capsule.selection.blockSelected, capsule.selection.lowIndex,
                                capsule.selection.highIndex, context != nullptr ? context->GetCellId() : cmcCellKey{}});
        if (executeFlag == 0) {
            capsule.outputText = cell != nullptr ? cell->GetDispText() : "";
            if (self->onPaint)
                self->onPaint(capsule);
            return CellAnswer::kDone;
        }
        return self->onRun ? self->onRun(capsule) : CellAnswer::kDone;
    }

    std::function<CellAnswer(cmcCellCapsule&)> onRun;
    std::function<void(cmcCellCapsule&)> onPaint;
    std::vector<Call> calls_;
    cmcEvMan bus_;
    std::unique_ptr<cmcGTex> table_;
    KlonraContext context_;
    QWidget parent_;
    std::unique_ptr<cuiSheet> sheet_;
};

} // namespace sheettest
