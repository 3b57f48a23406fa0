#pragma once
#include <QWidget>

#include <functional>

class QPainter;

namespace klonra {

// A plain surface that its window paints and takes clicks on.
class PaintBox final : public QWidget {
public:
    explicit PaintBox(QWidget* parent) : QWidget(parent) {}

    std::function<void(QPainter&)> OnPaint;
    std::function<void(Qt::MouseButton, QPoint)> OnMouseDown;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace klonra
