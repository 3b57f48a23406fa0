// The progress window: its value stays in the bar's range, it lies on the screen, and only the
// exchange closes it, through the host that shows it.
#include "unitlink/widgets/frmCloneProgress.h"

#include "tests/support/FakePlatformTest.h"
#include "tests/support/WaitUntil.h"
#include "unitlink/UnitCloneConfig.h"
#include "unitlink/widgets/WindowCloneHost.h"

#include <QKeyEvent>
#include <QApplication>
#include <QProgressBar>
#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using unitlink::frmCloneProgress;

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
    QApplication::sendEvent(&window, &escape);
    EXPECT_TRUE(window.isVisible()) << "Escape";
    EXPECT_FALSE(window.close()) << "the close box";
    EXPECT_TRUE(window.isVisible());
    window.Unload();
    EXPECT_FALSE(window.isVisible());
}

class ProgressHost final : public unitlink::WindowCloneHost {
public:
    std::vector<std::uint8_t> ImageToWrite() override { return {}; }
    void TakeReadImage(const std::vector<std::uint8_t>&) override {}
    bool IsEdited() override { return false; }
    std::string AccessCodeText() override { return {}; }
    QWidget* MainWindow() override { return nullptr; }
};

using WindowCloneHostTest = testsupport::FakePlatformTest;

// The host runs the window modally for the exchange, shows the progress it reports, and the
// exchange's end closes it.
TEST_F(WindowCloneHostTest, ShowsTheExchangesProgress)
{
    ProgressHost host;
    EXPECT_EQ(host.Progress(), nullptr);
    host.ShowProgress(30); // no exchange: nothing to show it in
    fakes_.forms.Queue([&host](QDialog& dialog) {
        EXPECT_EQ(host.Progress(), &dialog);
        EXPECT_EQ(host.Progress()->pgbClone()->x(), 65 / 15) << "the bar where the exchange asked";
        dialog.show();
        for (const auto& [value, shown] : {std::pair{40, 40}, std::pair{101, 100}}) {
            host.ShowProgress(value);
            EXPECT_EQ(host.Progress()->BarValue(), shown) << value;
        }
        host.CloseProgress();
        EXPECT_FALSE(dialog.isVisible()) << "closed by the exchange's end";
        return dialog.result();
    });
    host.RunProgress(65, 120);
    EXPECT_EQ(fakes_.forms.Shown(), 1);
    EXPECT_EQ(host.Progress(), nullptr);
    host.CloseProgress(); // after the window has gone: nothing happens
}

TEST(frmCloneProgress, Looks)
{
    for (const auto& [config, name] :
         {std::pair{unitlink::Xu48CloneConfig(), "xu48"}, std::pair{unitlink::Xu42CloneConfig(), "xu42"}}) {
        frmCloneProgress window(nullptr, config.progressBarLeftTwips, config.progressBarMarginTwips);
        window.setValue(60);
        window.show();
        const QRect bar = window.pgbClone()->geometry();
        EXPECT_TRUE(window.rect().contains(bar)) << name;
        EXPECT_EQ(window.width() - bar.right() - 1, bar.left()) << name << ": equal margins";
        testsupport::Screenshot(&window, (std::string("progress-") + name).c_str());
        window.Unload();
    }
}

} // namespace
