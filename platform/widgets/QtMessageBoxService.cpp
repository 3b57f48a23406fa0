/*
 * Shows a QMessageBox described by MB_ flags and translates the clicked button back to an ID
 * answer. The table from ButtonsOf() serves three times: its buttons are added to the box, the
 * default index counts into it, and the click is looked up in it. A result that is not in the
 * table becomes CancelAnswer().
 */
#include "platform/widgets/QtMessageBoxService.h"

#include "platform/QtText.h"

#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

namespace platform {
namespace {

struct ButtonSpec {
    QMessageBox::StandardButton button;
    MessageBoxAnswer answer;
};

// The order of each row matters, because the flags name the default button by its position here,
// whatever order the platform gives the buttons on screen.
std::vector<ButtonSpec> ButtonsOf(unsigned flags)
{
    // The mask drops the icon and default bits; a value without a case gets a plain OK box.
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

MessageBoxAnswer QtMessageBoxService::Show(const std::string& text, const std::string& caption, unsigned flags,
                                           QWidget* owner)
{
    // The box starts without buttons, so that it holds just those of the table. Without an owner
    // the active window becomes the parent.
    QMessageBox box(IconOf(flags), ToQString(caption), ToQString(text), QMessageBox::NoButton,
                    owner != nullptr ? owner : QApplication::activeWindow());
    const std::vector<ButtonSpec> buttons = ButtonsOf(flags);
    for (const ButtonSpec& spec : buttons)
        box.addButton(spec.button);
    // The shift turns the default bits into an index: 0x100 gives 1, the second button. An index
    // past the last button leaves the default to Qt.
    const std::size_t defaultIndex = (flags & MB_DEFMASK) >> 8;
    if (defaultIndex < buttons.size())
        box.setDefaultButton(buttons[defaultIndex].button);

    // A box asks for a click: the arrow over it, even while a busy cursor is set.
    QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    const auto clicked = static_cast<QMessageBox::StandardButton>(box.exec());
    // Override cursors form a stack, so this removes the arrow and brings back a busy cursor set
    // before.
    QApplication::restoreOverrideCursor();
    for (const ButtonSpec& spec : buttons) {
        if (spec.button == clicked)
            return spec.answer;
    }
    return CancelAnswer(flags);
}

} // namespace platform
