// The About box: its texts, its size around the text, and OK.
#include "tests/support/FakePlatformTest.h"
#include "tests/support/WaitUntil.h"
#include "tests/unit48/DialogInput.h"
#include "unit48/FormAdjust.h"
#include "platform/widgets/IconView.h"
#include "unit48/frmAbout.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace xu48;

using xu48::Px;

class frmAboutTest : public testsupport::FakePlatformTest {};

TEST_F(frmAboutTest, TextsSizeAroundTheTextAndOk)
{
    // Queued before Open, because the box is modal and the checks have to run while it is on the
    // screen.
    xu48test::Script<frmAbout>(fakes_.forms, [](frmAbout& box) {
        EXPECT_EQ(box.windowTitle().toStdString(), "AboutKlonra-XU48");
        EXPECT_EQ(box.lblAbout()->text().toStdString(), "Klonra-XU48 Rev. 2.0\n");
        const QRect label = box.lblAbout()->geometry();
        const QRect button = box.cmdAboutOK()->geometry();
        // QRect::right() is left + width - 1, so 1 is added to get the outer edge before measuring
        // the gap; bottom() works the same way.
        EXPECT_EQ(button.left(), label.right() + 1 + Px(360));
        EXPECT_EQ(button.top(), label.top());
        EXPECT_EQ(box.width(), button.right() + 1 + Px(480));
        EXPECT_EQ(box.height(), button.bottom() + 1 + Px(480));
        EXPECT_EQ(box.minimumSize(), box.size()) << "fixed, as it is laid out";
        EXPECT_EQ(box.maximumSize(), box.size());
        // The text ends in a line break, which is trimmed so that only the visible line is
        // measured.
        EXPECT_GE(label.width(), box.lblAbout()->fontMetrics().horizontalAdvance(box.lblAbout()->text().trimmed()));
        EXPECT_FALSE(box.imgAboutIcon()->Icon().isNull());
        testsupport::Screenshot(&box, "xu48-about");
        box.cmdAboutOK()->click();
        EXPECT_FALSE(box.isVisible());
        EXPECT_EQ(box.result(), QDialog::Accepted);
    });
    frmAbout::Open(nullptr);
    // Proves that the box really opened; without it a script that did not run would pass
    // unnoticed.
    EXPECT_EQ(fakes_.forms.Shown(), 1);
}

} // namespace
