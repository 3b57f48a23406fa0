#pragma once
// The display texts' windows on the shipped text table: the event bus, a shown main window
// with a grid in it, and the capsule of a cell on that grid, as a sheet hands it over while
// painting (painter and rectangle set).
#include "core/CellIdNames.h"
#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "core/cmcContext.h"
#include "core/cmcEvMan.h"
#include "core/cmcGTex.h"
#include "editor/segments/Segchar.h"
#include "platform/ProgramPath.h"
#include "tests/support/FakePlatformTest.h"
#include "tests/support/WaitUntil.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace segtest {

class SegTest : public testsupport::FakePlatformTest {
protected:
    void SetUp() override
    {
        table_.OpenFile(platform::ProgramFolder() + "/Klonra.OVL");
        CoreContext().textTable = &table_;
        CoreContext().eventBus = &bus_;
        ResetProgramSegchar();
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
        capsule_.canvas = &painter_;
    }
    void TearDown() override
    {
        testsupport::FlushEvents();
        main_.reset();
        ResetProgramSegchar();
        CoreContext().eventBus = nullptr;
        CoreContext().textTable = nullptr;
    }
    cmcGTex table_;
    cmcEvMan bus_;
    std::unique_ptr<QWidget> main_;
    QWidget* grid_ = nullptr;
    cmcCellObj cell_;
    QRect rect_;
    QImage image_{200, 100, QImage::Format_RGB32};
    QPainter painter_{&image_};
    cmcCellCapsule capsule_;
};

} // namespace segtest
