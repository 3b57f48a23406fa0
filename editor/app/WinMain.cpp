#include "editor/app/WinMain.h"

#include "editor/app/ProgramObjects.h"
#include "editor/app/TForm1.h"
#include "editor/app/indMain.h"
#include "platform/MessageBoxService.h"
#include "platform/ProgramPath.h"
#include "platform/widgets/WidgetServices.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <exception>

namespace klonra {

namespace {

// Exceptions must not cross the event loop: one that escapes an event handler is shown and
// the loop goes on, as the class library's exception box did.
class KlonraApplication final : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& error) {
            platform::InstalledServices().Boxes().Show(error.what(), platform::ProgramFileName(),
                                                       platform::MB_OK | platform::MB_ICONERROR);
        }
        return false;
    }
};

// The screen size the default window bounds are taken from.
void ScreenSize(int& width, int& height)
{
    width = 1024;
    height = 768;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        width = screen->geometry().width();
        height = screen->geometry().height();
    }
}

} // namespace

int WinMain(int argc, char** argv)
{
    // Qt needs its application object before any timer, window or box.
    KlonraApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Klonra"));
    platform::InstallWidgetServices();

    int screenWidth = 0;
    int screenHeight = 0;
    ScreenSize(screenWidth, screenHeight);
    ProgramObjects objects(screenWidth, screenHeight);
    int exitCode = 0;
    {
        // The text table is needed before the instance test: a second instance without it
        // ends with the same fatal box as the first.
        indMain main(objects.context);
        objects.InstallWorkspace(&main);
        if (objects.settings.IsSoleInstance()) {
            try {
                TForm1 form(main, objects.settings);
                exitCode = 0;
                QApplication::exec();
            } catch (const std::exception& error) {
                objects.context.services.Boxes().Show(error.what(), platform::ProgramFileName(),
                                                      platform::MB_OK | platform::MB_ICONERROR);
            }
        }
        objects.InstallWorkspace(nullptr);
    }
    return exitCode;
}

} // namespace klonra
