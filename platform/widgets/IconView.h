#pragma once
#include <QIcon>
#include <QWidget>

namespace platform {

// An icon on a window (an About box's program icon), painted at the widget's size whenever the
// widget is: an icon that follows the desktop's palette shows the drawing that suits it, also
// after the palette changed (a widget repaints on a change of its palette), and it is drawn at
// the screen's scale.
class IconView final : public QWidget {
public:
    IconView(const QIcon& icon, QWidget* parent);

    const QIcon& Icon() const { return icon_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon icon_;
};

} // namespace platform
