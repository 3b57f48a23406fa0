#pragma once
#include <QWidget>

class QFrame;

namespace klonra {

// The "Cloning" window shown while a clone read or write runs: a row of 32 cells in a sunken
// panel, filled from the left as the bytes go by. A tool window over its owner that the user
// cannot close; the clone manager closes it.
class cuiCloneProgress final : public QWidget {
public:
    static constexpr int kBarWidth = 256;
    static constexpr int kBarHeight = 16;

    // A top-level tool window owned by `owner` (none: a window of its own).
    explicit cuiCloneProgress(QWidget* owner);

    // Cells shown filled; repaints when the count changes.
    void SetFilled(int cells);
    int Filled() const { return filled_; }
    // The painted bar inside the panel.
    QWidget* Bar() const { return bar_; }
    // Puts the window's centre over the owner's centre; after show, when the frame is known.
    void CentreOverOwner();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PaintBar();

    QFrame* panel_ = nullptr;
    QWidget* bar_ = nullptr;
    int filled_ = 0;
};

} // namespace klonra
