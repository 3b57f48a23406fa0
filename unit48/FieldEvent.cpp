/*
 * Translates focus and key events of line edits and combo boxes into a commit and consume decision
 * for the calling dialog to carry out; other objects and events yield neither.
 */
#include "unit48/FieldEvent.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace xu48 {

FieldAction FieldEvent(QObject* field, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(field);
    if (edit == nullptr && qobject_cast<QComboBox*>(field) == nullptr)
        return {};
    switch (event->type()) {
    case QEvent::FocusIn:
        if (edit != nullptr) {
            // After the mouse press that gave the focus, which would place the cursor.
            QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
        }
        return {};
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Moving on with Tab gives {true, false}: the value is to be taken and the focus change
        // still proceeds.
        return {reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason, false};
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key and Key_Enter the keypad one; a combo box gets {false, true}
        // here.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return {edit != nullptr, true};
        return {};
    }
    default:
        return {};
    }
}

} // namespace xu48
