#include "platform/widgets/QtFileDialogService.h"

#include "tests/support/WaitUntil.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace platform;

// A dialog with an owner is its child and comes up over it, whichever window is active: a
// command from a menu clicked with the mouse may find a pop-up active, or no window at all.
// Without an owner it takes the active window, as before.
TEST(QtFileDialogService, ComesUpOverItsOwnerWhicheverWindowIsActive)
{
    QWidget mainWindow;
    mainWindow.setGeometry(20, 20, 760, 560);
    mainWindow.show();
    QWidget popup; // active, elsewhere
    popup.setGeometry(620, 480, 150, 100);
    popup.show();
    const struct {
        const char* name;
        QWidget* owner;
        QWidget* parent; // the dialog's
        bool centred;    // over its parent (a small window near the screen's edge pushes it aside)
    } rows[] = {
        {"owner given", &mainWindow, &mainWindow, true},
        {"no owner", nullptr, &popup, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QApplication::setActiveWindow(&popup);
        ASSERT_TRUE(testsupport::WaitUntil([&popup] { return QApplication::activeWindow() == &popup; }));
        QWidget* parent = nullptr;
        QPoint offCentre;
        // Looks once the dialog is up, then cancels it.
        auto timer = std::make_unique<QTimer>();
        QObject::connect(timer.get(), &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible())
                return;
            timer->stop();
            parent = dialog->parentWidget();
            offCentre = dialog->frameGeometry().center() - row.parent->frameGeometry().center();
            dialog->reject();
        });
        timer->start(0);
        FileDialogRequest request;
        request.filter = "Data Files (*.st2)|*.st2";
        request.owner = row.owner;
        EXPECT_EQ(QtFileDialogService().Show(request), std::nullopt);
        EXPECT_EQ(parent, row.parent);
        if (row.centred) {
            EXPECT_LE(offCentre.manhattanLength(), 2) << offCentre.x() << "," << offCentre.y();
        }
    }
}

} // namespace
