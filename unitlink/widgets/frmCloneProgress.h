#pragma once
#include <QDialog>

class QProgressBar;

namespace unitlink {

// The small modal window shown while a unit is read or written: the caption "Cloning" and one
// progress bar. The user cannot close it (Escape and the close box do nothing): only the
// exchange unloads it when it ends, so the exchange never runs on behind a closed window.
class frmCloneProgress final : public QDialog {
public:
    static constexpr int kWidthTwips = 4470;
    static constexpr int kHeightTwips = 1320;
    static constexpr int kBarTopTwips = 120;
    static constexpr int kBarHeightTwips = 280;

    // Lays itself out centred over `mainWindow` (null: the screen) and kept on the screen.
    // The bar starts at barLeftTwips and is the inner width less barMarginTwips wide.
    frmCloneProgress(QWidget* mainWindow, int barLeftTwips, int barMarginTwips);

    // The bar's value, limited to its range.
    void setValue(int value);
    int BarValue() const;
    QProgressBar* pgbClone() const { return bar_; }

    // Closes the window from the exchange.
    void Unload();

    // The window's outer place for a main window's frame and a screen, all in pixels: centred,
    // then moved back onto the screen (right and bottom edges first, then left and top).
    static QPoint Place(const QRect& mainFrame, const QSize& outer, const QRect& screen);

protected:
    void reject() override;

private:
    QProgressBar* bar_;
};

} // namespace unitlink
