#include "platform/Fatal.h"

#include "platform/ProgramPath.h"
#include "platform/QtText.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

std::atomic<FatalOutput> g_output{FatalOutput::Auto};
std::atomic<bool> g_inFatal{false};

bool CanShowBox()
{
    switch (g_output.load()) {
    case FatalOutput::Stderr:
        return false;
    case FatalOutput::Box:
        return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    case FatalOutput::Auto:
        break;
    }
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    // Nobody can answer a box on the offscreen platform; it would hang the process.
    return QGuiApplication::platformName() != QLatin1String("offscreen");
}

} // namespace

void SetFatalOutput(FatalOutput output)
{
    g_output = output;
}

void Fatal(std::string_view text)
{
    if (g_inFatal.exchange(true))
        std::_Exit(3);

    const std::string caption = ProgramFileName();
    if (CanShowBox()) {
        QMessageBox box(QMessageBox::Critical, ToQString(caption), ToQString(text), QMessageBox::Ok);
        box.exec();
    } else {
        std::fprintf(stderr, "%s: %.*s\n", caption.c_str(), static_cast<int>(text.size()), text.data());
        std::fflush(stderr);
    }
    std::_Exit(3);
}

} // namespace platform
