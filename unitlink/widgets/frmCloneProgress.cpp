#include "unitlink/widgets/frmCloneProgress.h"

#include "unitlink/UnitCloneHost.h"
#include "unitlink/widgets/PlaceOverMain.h"

#include <QGuiApplication>
#include <QProgressBar>
#include <QScreen>

#include <algorithm>

namespace unitlink {
namespace {

constexpr int kTwipsPerPixel = 15;
// The window's sizes include its frame; the client area is smaller by a border on each side
// and the caption.
constexpr int kFrameWidthTwips = 120;
constexpr int kFrameHeightTwips = 450;

int Px(int twips)
{
    return twips / kTwipsPerPixel;
}

} // namespace

frmCloneProgress::frmCloneProgress(QWidget* mainWindow, int barLeftTwips, int barMarginTwips)
    : QDialog(mainWindow), bar_(new QProgressBar(this))
{
    setWindowTitle("Cloning");
    setModal(true);
    const int innerWidth = Px(kWidthTwips - kFrameWidthTwips);
    setFixedSize(innerWidth, Px(kHeightTwips - kFrameHeightTwips));

    const QScreen* screen = mainWindow != nullptr && mainWindow->screen() != nullptr ? mainWindow->screen()
                                                                                     : QGuiApplication::primaryScreen();
    const QRect screenRect = screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
    const QRect mainFrame = mainWindow != nullptr ? mainWindow->frameGeometry() : screenRect;
    move(Place(mainFrame, QSize(Px(kWidthTwips), Px(kHeightTwips)), screenRect));

    bar_->setRange(0, UnitCloneHost::kProgressMax);
    bar_->setTextVisible(false);
    bar_->setGeometry(Px(barLeftTwips), Px(kBarTopTwips), innerWidth - Px(barMarginTwips), Px(kBarHeightTwips));
    bar_->setValue(bar_->minimum());
}

QPoint frmCloneProgress::Place(const QRect& mainFrame, const QSize& outer, const QRect& screen)
{
    return PlaceOverMain(mainFrame, outer, screen);
}

void frmCloneProgress::setValue(int value)
{
    bar_->setValue(std::clamp(value, bar_->minimum(), bar_->maximum()));
}

int frmCloneProgress::BarValue() const
{
    return bar_->value();
}

void frmCloneProgress::Unload()
{
    done(QDialog::Accepted);
}

void frmCloneProgress::reject()
{
    // Escape and the close box (QDialog's close event rejects, and stays open when that does
    // nothing): the exchange decides when the window goes.
}

} // namespace unitlink
