/*
 * Passes a path to the installed viewer function, or to the desktop as a file URL when none is
 * installed.
 */
#include "platform/widgets/DocumentViewer.h"

#include "platform/QtText.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {
namespace {

std::function<bool(const std::string&)>& Viewer()
{
    // Built on the first call, so code that runs during static initialisation finds it constructed
    // too.
    static std::function<bool(const std::string&)> viewer;
    return viewer;
}

} // namespace

bool OpenDocument(const std::string& path)
{
    if (Viewer())
        return Viewer()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(PathToQString(path)));
}

void SetDocumentViewer(std::function<bool(const std::string& path)> viewer)
{
    Viewer() = std::move(viewer);
}

} // namespace platform
