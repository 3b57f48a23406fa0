/*
 * Checks the clone progress window by its geometry and its painted pixels. The window is centred
 * over a shown owner, filled to half and grabbed as an image, whose pixels are then compared with
 * the highlight and base colours of its palette.
 */
#include "editor/clone/cuiCloneProgress.h"
#include "tests/support/WaitUntil.h"

#include <QImage>
#include <QPalette>
#include <QWidget>
#include <gtest/gtest.h>

using namespace klonra;

namespace {

// The bar lies in a panel with a one-pixel bevel at (16, 8) of the window.
constexpr int kBarLeft = 17;
constexpr int kBarTop = 9;

TEST(cuiCloneProgress, CellsByPixels)
{
    QWidget owner;
    owner.setGeometry(100, 100, 800, 600);
    owner.show();
    cuiCloneProgress window(&owner);
    window.show();
    window.CentreOverOwner();
    // The bar is 256 by 16, the bevel adds a pixel on each side, and 32 more pixels remain in each
    // direction.
    EXPECT_EQ(window.size(), QSize(256 + 2 + 32, 16 + 2 + 32));
    EXPECT_EQ(window.frameGeometry().center(), owner.frameGeometry().center());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Cloning"));
    EXPECT_FALSE(window.close()) << "the user cannot close it";

    // Sixteen cells take pixels 0 to 127. Pixel 127 is the gap of the last one, so 126 is the last
    // painted.
    window.SetFilled(16);
    const QImage image = window.grab().toImage();
    testsupport::Screenshot(&window, "clone-progress");
    const QRgb filled = window.palette().color(QPalette::Highlight).rgb();
    const QRgb empty = window.palette().color(QPalette::Base).rgb();
    ASSERT_NE(filled, empty);
    // Cells are 8 pixels: 7 painted, then the gap.
    const struct {
        int x;
        QRgb colour;
    } cases[] = {
        {0, filled},  {6, filled},  {7, empty},   {8, filled},  {126, filled},
        {127, empty}, {128, empty}, {134, empty}, {255, empty},
    };
    for (const auto& c : cases) {
        for (int y : {0, 15})
            EXPECT_EQ(image.pixel(kBarLeft + c.x, kBarTop + y), c.colour) << "x " << c.x << " y " << y;
    }
    EXPECT_NE(image.pixel(kBarLeft - 1, kBarTop), filled) << "the bevel";
    EXPECT_NE(image.pixel(kBarLeft - 1, kBarTop), empty) << "the bevel";
}

} // namespace
