// The progress window: its value stays in the bar's range, it lies on the screen, and only the
// exchange closes it.
#include "unit48/link/frmCloneProgress.h"

#include "tests/support/WaitUntil.h"
#include "unit48/link/UnitCloneConfig.h"

#include <QKeyEvent>
#include <QApplication>
#include <QProgressBar>
#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using unitlink::frmCloneProgress;

// One window takes the rows in order, so each value follows the one before it. 101 comes after 50
// and must show 100, which tells cutting to the range from ignoring a bad value, and the last row
// shows that the bar may go back from 100 to 0.
TEST(frmCloneProgress, ValueStaysInTheBar)
{
    frmCloneProgress window(nullptr, 65, 120);
    EXPECT_EQ(window.BarValue(), 0);
    const struct {
        int value;
        int shown;
    } rows[] = {{-5, 0}, {50, 50}, {101, 100}, {100, 100}, {0, 0}};
    for (const auto& row : rows) {
        window.setValue(row.value);
        EXPECT_EQ(window.BarValue(), row.shown) << row.value;
    }
}

TEST(frmCloneProgress, PlacedOverTheMainWindowAndOnTheScreen)
{
    const QRect screen(0, 0, 1024, 768);
    const QSize outer(298, 88);
    // Centring gives left = main.left + (main.width - 298) / 2 and top = main.top + (main.height -
    // 88) / 2, so the first row is 100 + 151 = 251 and 100 + 156 = 256. The result is then held
    // between 0 and 1024 - 298 = 726 across, and 0 and 768 - 88 = 680 down: the second row's 1051
    // becomes 726, the last row's -649 and 856 become 0 and 680.
    const struct {
        QRect main;
        QPoint place;
    } rows[] = {
        {QRect(100, 100, 600, 400), QPoint(251, 256)}, // centred
        {QRect(900, 100, 600, 400), QPoint(726, 256)}, // flush with the right edge
        {QRect(100, -300, 600, 400), QPoint(251, 0)},  // at the top
        {QRect(-800, 700, 600, 400), QPoint(0, 680)},  // left and bottom
    };
    for (const auto& row : rows)
        EXPECT_EQ(frmCloneProgress::Place(row.main, outer, screen), row.place);
}

TEST(frmCloneProgress, OnlyTheExchangeClosesIt)
{
    frmCloneProgress window(nullptr, 65, 120);
    window.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The key goes straight to the window, so the test does not depend on which window has the
    // keyboard focus.
    QApplication::sendEvent(&window, &escape);
    EXPECT_TRUE(window.isVisible()) << "Escape";
    EXPECT_FALSE(window.close()) << "the close box";
    EXPECT_TRUE(window.isVisible());
    // Unload is the way the exchange takes the window down, and it must work although close() has
    // just been refused.
    window.Unload();
    EXPECT_FALSE(window.isVisible());
}

TEST(frmCloneProgress, Looks)
{
    for (const auto& [config, name] : {std::pair{unitlink::Xu48CloneConfig(), "xu48"}, std::pair{unitlink::Xu42CloneConfig(), "xu42"}}) {
        frmCloneProgress window(nullptr, config.progressBarLeftTwips, config.progressBarMarginTwips);
        window.setValue(60);
        window.show();
        const QRect bar = window.pgbClone()->geometry();
        EXPECT_TRUE(window.rect().contains(bar)) << name;
        // QRect::right() is left + width - 1, the last column inside the bar, so one more is taken
        // off to get the free columns on the right. In a window 300 wide, a bar from 10 with width
        // 280 has right() 289, and 300 - 289 - 1 = 10 equals its left.
        EXPECT_EQ(window.width() - bar.right() - 1, bar.left()) << name << ": equal margins";
        testsupport::Screenshot(&window, (std::string("progress-") + name).c_str());
        window.Unload();
    }
}

} // namespace
