#include "platform/widgets/QtCanvas.h"

#include "platform/QtText.h"

namespace platform {

QtCanvas::QtCanvas(const QFont& font, QPaintDevice* device)
    : metrics_(device != nullptr ? QFontMetrics(font, device) : QFontMetrics(font))
{
}

int QtCanvas::TextWidth(std::string_view text) const
{
    return metrics_.horizontalAdvance(ToQString(text));
}

int QtCanvas::TextHeight(std::string_view) const
{
    // One line's height, also for an empty text, as the platform's text extent gives it.
    return metrics_.height();
}

} // namespace platform
