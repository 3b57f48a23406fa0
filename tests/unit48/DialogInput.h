#pragma once
// Playing the user in the XU-48 programmer's dialogs: typing into a field and leaving it, or
// pressing Enter in it.
#include "tests/support/ScriptedDialogRunner.h"

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <string>

namespace xu48test {

enum class Commit {
    Leave, // the focus goes to another control
    Enter,
};

inline void Leave(QWidget* field)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
}

// Types text over the field's contents and commits it.
inline void Type(QLineEdit* field, const std::string& text, Commit commit)
{
    field->setText(QString::fromStdString(text));
    if (commit == Commit::Enter)
        QTest::keyClick(field, Qt::Key_Return);
    else
        Leave(field);
}

// The dialog is still open: no key or commit has closed it.
inline bool StillOpen(const QDialog& dialog)
{
    return dialog.isVisible() && dialog.result() == 0;
}

// The user's part in the next dialog, a Dialog: shown, played, and its result handed back.
template <typename Dialog>
void Script(testsupport::ScriptedDialogRunner& forms, std::function<void(Dialog&)> user)
{
    forms.Queue([user](QDialog& dialog) {
        dialog.show();
        user(static_cast<Dialog&>(dialog));
        return dialog.result();
    });
}

} // namespace xu48test
