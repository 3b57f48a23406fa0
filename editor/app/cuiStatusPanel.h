#pragma once
#include <QWidget>

#include <functional>

namespace klonra {

// One owner-drawn panel of the main window's status bar: its drawing and its resizes are
// handed to the main object.
class cuiStatusPanel final : public QWidget {
public:
    using DrawFunction = std::function<void(QWidget* panel, QPainter& painter, const QRect& rect)>;

    cuiStatusPanel(QWidget* parent, DrawFunction draw);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DrawFunction draw_;
};

} // namespace klonra
