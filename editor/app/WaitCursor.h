#pragma once
#include <QApplication>
#include <QCursor>

namespace klonra {

// The hourglass for as long as the object lives: every way out of a scope gives the normal
// cursor back.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace klonra
