#include "platform/MessageBoxService.h"

#include "platform/QtText.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace platform {
namespace {

QtMessageBoxService g_qtService;
MessageBoxService* g_default = &g_qtService;
MessageBoxService* g_service = &g_qtService;

struct ButtonSpec {
    QMessageBox::StandardButton button;
    int answer;
};

std::vector<ButtonSpec> ButtonsOf(unsigned flags)
{
    switch (flags & MB_BUTTONMASK) {
    case MB_OKCANCEL:
        return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL:
        return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default:
        return {{QMessageBox::Ok, IDOK}};
    }
}

QMessageBox::Icon IconOf(unsigned flags)
{
    switch (flags & MB_ICONMASK) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

int CancelAnswer(unsigned flags)
{
    switch (flags & MB_BUTTONMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL:
        return IDCANCEL;
    case MB_YESNO:
        return IDNO;
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    default:
        return IDOK;
    }
}

int QtMessageBoxService::Show(const std::string& text, const std::string& caption, unsigned flags)
{
    QMessageBox box(IconOf(flags), ToQString(caption), ToQString(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    const std::vector<ButtonSpec> buttons = ButtonsOf(flags);
    for (const ButtonSpec& spec : buttons)
        box.addButton(spec.button);
    const std::size_t defaultIndex = (flags & MB_DEFMASK) >> 8;
    if (defaultIndex < buttons.size())
        box.setDefaultButton(buttons[defaultIndex].button);

    const auto clicked = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const ButtonSpec& spec : buttons) {
        if (spec.button == clicked)
            return spec.answer;
    }
    return CancelAnswer(flags);
}

int ScriptedMessageBoxService::Show(const std::string& text, const std::string& caption, unsigned flags)
{
    shown_.push_back({text, caption, flags});
    if (!answers_.empty()) {
        const int answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    if ((flags & MB_BUTTONMASK) != MB_OK)
        unscripted_.push_back(text);
    return CancelAnswer(flags);
}

std::string ScriptedMessageBoxService::Verify() const
{
    std::string problems;
    for (const std::string& text : unscripted_)
        problems += "unscripted question: \"" + text + "\"\n";
    if (!answers_.empty())
        problems += std::to_string(answers_.size()) + " queued answer(s) left unused\n";
    return problems;
}

MessageBoxService& MessageBoxes()
{
    return *g_service;
}

void SetMessageBoxService(MessageBoxService* service)
{
    g_service = service != nullptr ? service : g_default;
}

void SetDefaultMessageBoxService(MessageBoxService* service)
{
    g_default = service != nullptr ? service : &g_qtService;
    g_service = g_default;
}

} // namespace platform
