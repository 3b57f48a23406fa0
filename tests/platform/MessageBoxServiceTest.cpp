#include "platform/MessageBoxService.h"
#include "platform/testing/ScriptedMessageBoxService.h"
#include "platform/widgets/QtMessageBoxService.h"
#include "platform/widgets/WidgetServices.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using namespace platform;

TEST(ScriptedMessageBoxService, RecordsBoxesAndAnswersFromTheQueue)
{
    ScriptedMessageBoxService boxes;
    SetMessageBoxService(&boxes);
    boxes.QueueAnswer(IDNO);
    EXPECT_EQ(MessageBoxes().Show("Save changes?", "Klonra", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    QWidget window;
    EXPECT_EQ(MessageBoxes().Show("Done.", "Klonra", MB_OK | MB_ICONINFORMATION, &window), IDOK);
    SetMessageBoxService(nullptr);

    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].text, "Save changes?");
    EXPECT_EQ(boxes.Shown()[0].caption, "Klonra");
    EXPECT_EQ(boxes.Shown()[0].Buttons(), static_cast<unsigned>(MB_YESNOCANCEL));
    EXPECT_EQ(boxes.Shown()[0].Icon(), static_cast<unsigned>(MB_ICONQUESTION));
    EXPECT_EQ(boxes.Shown()[1].Icon(), static_cast<unsigned>(MB_ICONINFORMATION));
    EXPECT_EQ(boxes.Shown()[0].owner, nullptr) << "over the active window";
    EXPECT_EQ(boxes.Shown()[1].owner, &window);
    EXPECT_EQ(boxes.Verify(), "");
}

TEST(ScriptedMessageBoxService, VerifyReportsUnscriptedQuestionsAndUnusedAnswers)
{
    ScriptedMessageBoxService boxes;
    EXPECT_EQ(boxes.Show("Overwrite?", "X", MB_YESNO), IDNO); // cancel answer of Yes/No
    EXPECT_EQ(boxes.Show("Really?", "X", MB_OKCANCEL), IDCANCEL);
    boxes.QueueAnswer(IDYES);
    const std::string problems = boxes.Verify();
    EXPECT_NE(problems.find("unscripted question: \"Overwrite?\""), std::string::npos);
    EXPECT_NE(problems.find("unscripted question: \"Really?\""), std::string::npos);
    EXPECT_NE(problems.find("1 queued answer(s) left unused"), std::string::npos);
}

TEST(MessageBoxesDeathTest, WindowlessUntilTheWidgetServicesAreInstalled)
{
    // Without windows a box cannot wait for a click: it is written to stderr and closed.
    EXPECT_EXIT(
        {
            SetDefaultMessageBoxService(nullptr);
            std::_Exit(MessageBoxes().Show("Overwrite?", "Klonra", MB_YESNO | MB_ICONQUESTION));
        },
        testing::ExitedWithCode(IDNO), "\\[Klonra\\] Overwrite\\?");
    // A program's boxes are Qt's, also after a test service was set and taken away again.
    EXPECT_EXIT(
        {
            InstallWidgetServices();
            ScriptedMessageBoxService boxes;
            SetMessageBoxService(&boxes);
            SetMessageBoxService(nullptr);
            std::_Exit(dynamic_cast<QtMessageBoxService*>(&MessageBoxes()) != nullptr ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// Clicks a button of the next modal message box once it is up.
void ClickWhenShown(QMessageBox::StandardButton button)
{
    QTimer::singleShot(0, [button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->button(button)->click();
    });
}

TEST(QtMessageBoxService, AnswersInThePlatformNumbering)
{
    QtMessageBoxService service;
    struct Case {
        unsigned flags;
        QMessageBox::StandardButton click;
        int answer;
    } cases[] = {
        {MB_OK, QMessageBox::Ok, IDOK},
        {MB_OKCANCEL, QMessageBox::Cancel, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, QMessageBox::Yes, IDYES},
        {MB_YESNOCANCEL, QMessageBox::No, IDNO},
        {MB_RETRYCANCEL, QMessageBox::Retry, IDRETRY},
        {MB_ABORTRETRYIGNORE, QMessageBox::Ignore, IDIGNORE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        ClickWhenShown(c.click);
        EXPECT_EQ(service.Show("Question", "Caption", c.flags), c.answer);
    }
}

TEST(QtMessageBoxService, ShowsTextCaptionIconAndDefaultButton)
{
    QtMessageBoxService service;
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QStringLiteral("Line one\nLine two"));
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Klonra"));
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
        box->reject(); // Escape: the cancel answer
    });
    EXPECT_EQ(service.Show("Line one\nLine two", "Klonra", MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON2), IDCANCEL);
}

// A box with an owner is its child and comes up centred over it, whichever window is
// active: one shown just after a modal window of the program closed lands over the program,
// not in the middle of the screen.
TEST(QtMessageBoxService, ComesUpOverItsOwner)
{
    QWidget owner;
    owner.setGeometry(40, 60, 700, 500);
    owner.show();
    QWidget other; // the active window, elsewhere
    other.setGeometry(900, 500, 200, 100);
    other.show();
    QApplication::setActiveWindow(&other);
    QtMessageBoxService service;
    QTimer::singleShot(0, [&owner] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->parentWidget(), &owner);
        EXPECT_LE((box->frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(), 2);
        box->accept();
    });
    EXPECT_EQ(service.Show("Over me", "Klonra", MB_OK, &owner), IDOK);
}

} // namespace
