/*
 * Checks that text measures match Qt's own font metrics, and that a widget's position and size are
 * read and moved through its wrapper.
 */
#include "platform/widgets/QtCanvas.h"
#include "platform/widgets/QtControl.h"

#include <QFontMetrics>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(QtCanvas, MeasuresInTheGivenFont)
{
    QFont font;
    font.setPointSize(12);
    const platform::QtCanvas canvas(font);
    const QFontMetrics metrics(font);
    // The expected width comes from the same QFont, so the test holds whichever font the machine
    // substitutes.
    EXPECT_EQ(canvas.TextWidth("Channel"), metrics.horizontalAdvance(QStringLiteral("Channel")));
    EXPECT_GT(canvas.TextWidth("WWWW"), canvas.TextWidth("W"));
    EXPECT_EQ(canvas.TextHeight(""), metrics.height()); // an empty line is one line high
}

TEST(QtControl, ReadsAndMovesAWidgetInsideTheScreensWorkArea)
{
    QWidget parent;
    parent.resize(400, 300);
    QWidget child(&parent);
    child.setGeometry(10, 20, 30, 40);
    platform::QtControl control(&child);
    const platform::Rect r = control.Bounds();
    // Bounds are relative to the parent, as in setGeometry(), not to the screen.
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.width, 30);
    EXPECT_EQ(r.height, 40);
    control.Move(50, 60);
    EXPECT_EQ(child.pos(), QPoint(50, 60));

    const platform::Rect area = control.WorkArea();
    EXPECT_GT(area.width, 0);
    EXPECT_GT(area.height, 0);
    const platform::Rect desktop = platform::DesktopWorkArea();
    // Holds while the widget's screen is the one whose area DesktopWorkArea() returns.
    EXPECT_EQ(desktop.width, area.width);
}

} // namespace
