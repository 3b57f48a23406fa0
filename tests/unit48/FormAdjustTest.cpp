// Where the XU-48 programmer's dialogs stand: over the main window and on the screen; and that
// each lays out its controls without overlaps or clipped texts.
#include "unit48/FormAdjust.h"
#include "unit48/frmAbout.h"
#include "unit48/frmGloval.h"
#include "unit48/frmGroupCode.h"
#include "unit48/frmPassword.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace xu48;

// Checks where a dialog is put and whether its controls fit. Place feeds plain rectangles to
// FormAdjustPlace and needs no window; the second test builds each entry of kDialogs over a main
// window and expects the frame at the point the same function gives; the third shows each dialog
// without a main window and measures its direct children. A dialog added to kDialogs is covered by
// both of the latter tests.
TEST(FormAdjust, Place)
{
    struct Case {
        const char* name;
        QRect main;
        QRect screen;
        QPoint place; // of a 200 x 100 dialog
    } cases[] = {
        {"centred", {100, 100, 640, 390}, {0, 0, 800, 600}, {320, 245}},
        {"odd difference rounds", {100, 100, 641, 391}, {0, 0, 800, 600}, {320, 245}},
        {"right edge", {600, 100, 640, 390}, {0, 0, 800, 600}, {600, 245}},
        {"flush right", {380, 100, 640, 390}, {0, 0, 800, 600}, {600, 245}},
        {"bottom edge", {100, 500, 640, 390}, {0, 0, 800, 600}, {320, 500}},
        {"left edge", {-600, 100, 640, 390}, {0, 0, 800, 600}, {0, 245}},
        {"top edge", {100, -400, 640, 390}, {0, 0, 800, 600}, {320, 0}},
        {"beyond both corners", {2000, 2000, 640, 390}, {0, 0, 800, 600}, {600, 500}},
        {"screen too small: left and top win", {0, 0, 640, 390}, {0, 0, 150, 80}, {0, 0}},
        {"second screen", {1700, 100, 640, 390}, {800, 0, 1024, 768}, {1624, 245}},
        {"second screen, left edge", {500, 100, 640, 390}, {800, 0, 1024, 768}, {800, 245}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(xu48::FormAdjustPlace(c.main, QSize(200, 100), c.screen), c.place);
    }
}

// Each dialog as its main window would open it.
struct Dialog {
    const char* name;
    std::function<std::unique_ptr<QDialog>(QWidget* main)> make;
};

// These values stand at file scope so that they outlive the dialogs built from them, and so that
// the makers below can use them without a capture.
frmGroupCode::WorkGroup g_entry = {0xEC, 0, 250, 250};
clsRig_Master::AccessDigits g_code = {0, 0, 0, 0, 0};
clsRig_Master::Buffer g_image = [] {
    clsRig_Master::Buffer image{};
    image.fill(0x88);
    return image;
}();

const Dialog kDialogs[] = {
    {"GroupCode", [](QWidget* main) { return std::make_unique<frmGroupCode>(main, g_entry); }},
    {"About", [](QWidget* main) { return std::make_unique<frmAbout>(main); }},
    {"Password", [](QWidget* main) { return std::make_unique<frmPassword>(main, g_code); }},
    {"Global", [](QWidget* main) { return std::make_unique<frmGloval>(main, g_image); }},
};

TEST(FormAdjust, EachDialogStandsOverTheMainWindowAndOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QSize mainSize(xu48::Px(9600), xu48::Px(5850));
    const struct {
        const char* name;
        QPoint main;
        bool centred;
    } places[] = {
        {"on the screen", screen.topLeft() + QPoint(10, 5), true},
        {"off to the right and below", screen.bottomRight() - QPoint(100, 50), false},
        {"off to the left and above", screen.topLeft() - QPoint(mainSize.width() - 40, mainSize.height() - 30), false},
    };
    for (const Dialog& kind : kDialogs) {
        for (const auto& place : places) {
            SCOPED_TRACE(std::string(kind.name) + ", main window " + place.name);
            QWidget main;
            main.setGeometry(QRect(place.main, mainSize));
            // Declared after main and so destroyed before it. A QWidget deletes the children it
            // still has, and the unique_ptr would then delete the dialog a second time.
            const std::unique_ptr<QDialog> dialog = kind.make(&main);
            const QRect frame = dialog->frameGeometry();
            EXPECT_TRUE(screen.contains(frame)) << "wholly on the screen";
            if (place.centred) {
                // Centres are whole pixels, so halving odd sizes can shift them a little on either
                // axis; the exact position is checked below.
                EXPECT_LE((frame.center() - main.frameGeometry().center()).manhattanLength(), 2);
            }
            EXPECT_EQ(frame.topLeft(), xu48::FormAdjustPlace(main.frameGeometry(), frame.size(), screen));
        }
    }
}

TEST(FormAdjust, EachDialogsControlsFitWithoutOverlaps)
{
    for (const Dialog& kind : kDialogs) {
        SCOPED_TRACE(kind.name);
        const std::unique_ptr<QDialog> dialog = kind.make(nullptr);
        dialog->show();
        // Direct children only: their geometry is in the dialog's coordinates, while that of
        // deeper widgets is relative to their own parent.
        const QList<QWidget*> controls = dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        ASSERT_FALSE(controls.isEmpty());
        for (const QWidget* a : controls) {
            const std::string name =
                a->metaObject()->className() + (" " + a->property("text").toString().toStdString());
            SCOPED_TRACE(name);
            EXPECT_TRUE(dialog->rect().contains(a->geometry())) << "inside the dialog";
            EXPECT_GE(a->height(), a->minimumSizeHint().height()) << "not cut short";
            for (const QWidget* b : controls) {
                // A widget intersects itself, so it is left out. Controls that merely touch do not
                // intersect.
                if (a != b) {
                    EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                        << "overlaps " << b->metaObject()->className() << " "
                        << b->property("text").toString().toStdString();
                }
            }
            // Stays empty for controls that are neither labels nor buttons; its width is then 0
            // and the check below passes. Labels are trimmed because blanks around the text may be
            // cut off without harm.
            QString text;
            if (const auto* label = qobject_cast<const QLabel*>(a))
                text = label->text().trimmed();
            if (const auto* button = qobject_cast<const QAbstractButton*>(a))
                text = button->text();
            EXPECT_LE(a->fontMetrics().horizontalAdvance(text), a->width()) << "the text is not clipped";
        }
    }
}

} // namespace
