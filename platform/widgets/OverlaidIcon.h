#pragma once
#include <QIcon>

namespace platform {

// An image with a mark drawn over it (a tree node's image with its error or warning mark). Both
// are painted whenever the icon is, each as it chooses then, so a mark on an image that follows
// the desktop's palette follows it too, and both are drawn at the screen's scale.
QIcon OverlaidIcon(const QIcon& image, const QIcon& mark);

} // namespace platform
