#pragma once
// The display texts' windows on the shipped text table: the event bus, a shown main window
// with a grid in it, and the capsule of a cell on that grid, as a sheet hands it over while
// painting (canvas and rectangle set), and the value editors' host that the cells open the
// editors through, as the program does.
#include "core/CellIdNames.h"
#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "core/cmcContext.h"
#include "core/cmcEvMan.h"
#include "core/cmcFCache.h"
#include "core/cmcGTex.h"
#include "editor/cells/indActiveCell.h"
#include "editor/document/KlonraContext.h"
#include "editor/segments/Segchar.h"
#include "editor/segments/cuiFSegText.h"
#include "editor/segments/cuiSegEdit.h"
#include "editor/values/ValueEditorHost.h"
#include "platform/ProgramPath.h"
#include "platform/widgets/QtPaintCanvas.h"
#include "tests/support/FakePlatformTest.h"
#include "tests/support/WaitUntil.h"

#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <string_view>

using namespace klonra;

namespace segtest {

// Opens the display texts' editors on the test's text table as the program opens them; the
// display texts open no other window.
class OpeningHost final : public ValueEditorHost {
public:
    OpeningHost(cmcGTex& table, KlonraContext& context) : table_(table), context_(context), cache_(&table) {}

    cmcGTex& Texts() override { return table_; }
    cmcFCache& LayoutCache() override { return cache_; }
    const Segchar& DisplayCharacter() override
    {
        if (segchar_ == nullptr)
            segchar_ = std::make_unique<Segchar>(table_);
        return *segchar_;
    }
    void OpenPopupList(const cmcCellCapsule&, std::string_view listName, int, int) override
    {
        ADD_FAILURE() << "a list opened: " << listName;
    }
    void OpenBitFieldEditor(const cmcCellCapsule&, int, int, int, int) override
    {
        ADD_FAILURE() << "a bit field opened";
    }
    void OpenDisplayTextEditor(const cmcCellCapsule& capsule, std::span<const std::uint8_t> text, bool selectAll,
                               int fieldLength, const std::uint8_t* userGlyphs) override
    {
        new cuiFSegText(capsule, context_, &indActiveCell::cellBehaviour, &context_, text, selectAll, fieldLength,
                        userGlyphs, DisplayCharacter());
    }
    void OpenCharacterEditor(const cmcCellCapsule& capsule, std::uint16_t glyph) override
    {
        new cuiSegEdit(capsule, &indActiveCell::cellBehaviour, &context_, glyph, table_);
    }
    void PostEvent(int) override {}

private:
    cmcGTex& table_;
    KlonraContext& context_;
    cmcFCache cache_;
    std::unique_ptr<Segchar> segchar_;
};

class SegTest : public testsupport::FakePlatformTest {
protected:
    void SetUp() override
    {
        table_.OpenFile(platform::ProgramFolder() + "/Klonra.OVL");
        CoreContext().textTable = &table_;
        CoreContext().eventBus = &bus_;
        context_.texts = &table_;
        context_.bus = &bus_;
        context_.valueHost = &host_;
        context_.services = fakes_.Services();
        main_ = std::make_unique<QWidget>();
        main_->setGeometry(100, 100, 400, 300);
        grid_ = new QWidget(main_.get());
        grid_->setGeometry(10, 10, 300, 200);
        main_->show();
        // Activated now, not later over the windows a test opens.
        ASSERT_TRUE(testsupport::WaitUntil([this] { return main_->isActiveWindow(); }));
        cell_.category = 2;
        cell_.cellId = CL_Mch_Text;
        rect_ = QRect(20, 30, 120, 20);
        capsule_.cell = &cell_;
        capsule_.grid = grid_;
        capsule_.owner = grid_;
        capsule_.form = main_.get();
        capsule_.rect = &rect_;
        capsule_.paintCanvas = &canvas_;
    }
    void TearDown() override
    {
        testsupport::FlushEvents();
        main_.reset();
        CoreContext().eventBus = nullptr;
        CoreContext().textTable = nullptr;
    }
    cmcGTex table_;
    cmcEvMan bus_;
    KlonraContext context_;
    OpeningHost host_{table_, context_};
    std::unique_ptr<QWidget> main_;
    QWidget* grid_ = nullptr;
    cmcCellObj cell_;
    QRect rect_;
    QImage image_{200, 100, QImage::Format_RGB32};
    QPainter painter_{&image_};
    platform::QtPaintCanvas canvas_{painter_, QPalette()};
    cmcCellCapsule capsule_;
};

} // namespace segtest
