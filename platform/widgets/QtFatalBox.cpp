/*
 * Shows a blocking error box where widgets can be used, and returns false when no box was shown.
 */
#include "platform/widgets/QtFatalBox.h"

#include "platform/QtText.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {

bool QtFatalBox::Show(const std::string& caption, std::string_view text, FatalOutput output)
{
    // Widgets need a QApplication: the cast gives null for a plainer application object as well as
    // for none.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    if (output == FatalOutput::Auto && QGuiApplication::platformName() == QLatin1String("offscreen"))
        return false;
    QMessageBox box(QMessageBox::Critical, ToQString(caption), ToQString(text), QMessageBox::Ok);
    box.exec();
    return true;
}

} // namespace platform
