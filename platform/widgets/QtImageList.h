#pragma once
#include "platform/Canvas.h"

#include <QIcon>
#include <QList>

namespace platform {

// An image list of icons drawn at one size (16 x 16 by default).
class QtImageList final : public ImageList {
public:
    explicit QtImageList(QList<QIcon> icons, int width = 16, int height = 16);

    int Count() const override { return static_cast<int>(icons_.size()); }
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void Draw(PaintCanvas& canvas, int index, int x, int y) const override;

private:
    QList<QIcon> icons_;
    int width_;
    int height_;
};

} // namespace platform
