// The access-code dialog: the code it shows, the texts it takes or turns back, Enter, OK and
// Cancel.
#include "tests/support/FakePlatformTest.h"
#include "tests/support/WaitUntil.h"
#include "tests/unit48/DialogInput.h"
#include "unit48/frmPassword.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace xu48;

using namespace xu48test;
using Digits = clsRig_Master::AccessDigits;

// Runs the access-code dialog on a code with a script playing the user. Each test then checks the
// dialog's result and what became of the code.
class frmPasswordTest : public testsupport::FakePlatformTest {
protected:
    // The code goes in as the digits shown at first and comes back changed only through OK. The
    // result is true for OK and false when the dialog is cancelled or closed.
    bool Run(Digits& code, std::function<void(frmPassword&)> user)
    {
        // The script has to be registered first, because Open returns only after the dialog has
        // closed.
        Script<frmPassword>(fakes_.forms, std::move(user));
        return frmPassword::Open(nullptr, code);
    }
};

TEST_F(frmPasswordTest, TypedTextTakenOrTurnedBack)
{
    struct Case {
        const char* typed;
        Commit commit;
        const char* shown; // after the commit, and the code OK then stores
    } cases[] = {
        {"12345", Commit::Leave, "12345"}, {"54321", Commit::Enter, "54321"},
        {"00000", Commit::Leave, "00000"}, {"01234", Commit::Enter, "01234"},
        {"1234", Commit::Leave, "70958"},  {"12a45", Commit::Enter, "70958"},
        {"12 34", Commit::Leave, "70958"}, {"123456", Commit::Leave, "70958"},
        {" 1234", Commit::Enter, "70958"}, {"12-345", Commit::Enter, "70958"},
        {"", Commit::Leave, "70958"},      {"1234\xC2\xB2", Commit::Leave, "70958"}, // a superscript two is no digit
    };
    // A text that is turned back makes the field show the old code again, and OK then stores that
    // code. The last row has five characters, so a check of the length alone would accept it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The code is set anew for each row, so a code accepted earlier cannot be taken for the
        // one restored.
        Digits code = {7, 0, 9, 5, 8};
        EXPECT_TRUE(Run(code, [&c](frmPassword& d) {
            EXPECT_EQ(d.txtPassWord()->text().toStdString(), "70958");
            Type(d.txtPassWord(), c.typed, c.commit);
            EXPECT_EQ(d.txtPassWord()->text().toStdString(), c.shown);
            EXPECT_TRUE(StillOpen(d)) << "Enter stays in the dialog";
            d.cmdPass_OK()->click();
        }));
        // The expected digits come from the text shown: taking '0' from each character turns
        // "54321" into 5, 4, 3, 2, 1.
        Digits stored{};
        for (std::size_t i = 0; i < stored.size(); ++i)
            stored[i] = static_cast<std::uint8_t>(c.shown[i] - '0');
        EXPECT_EQ(code, stored);
    }
}

TEST_F(frmPasswordTest, OkTakesTheTextStillBeingTyped)
{
    Digits code = {1, 1, 1, 1, 1};
    EXPECT_TRUE(Run(code, [](frmPassword& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Five Digit Access Code");
        testsupport::Screenshot(&d, "xu48-password");
        // The text is set without leaving the field or pressing Enter, so OK has to check and take
        // it by itself.
        d.txtPassWord()->setText("24680");
        d.cmdPass_OK()->click();
    }));
    EXPECT_EQ(code, (Digits{2, 4, 6, 8, 0}));

    EXPECT_TRUE(Run(code, [](frmPassword& d) {
        // Four digits are turned back, but OK still closes the dialog with true.
        d.txtPassWord()->setText("2468");
        d.cmdPass_OK()->click();
    }));
    EXPECT_EQ(code, (Digits{2, 4, 6, 8, 0})) << "a text that is not five digits keeps the code";
}

TEST_F(frmPasswordTest, TheFieldSelectsItsTextAndKeepsItWhileAnotherWindowIsActive)
{
    Digits code = {1, 2, 3, 4, 5};
    EXPECT_TRUE(Run(code, [](frmPassword& d) {
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(d.txtPassWord(), &in);
        testsupport::FlushEvents();
        EXPECT_EQ(d.txtPassWord()->selectedText().toStdString(), "12345");

        // Half typed when the user looks at another program: nothing is committed yet.
        d.txtPassWord()->setText("98");
        // This reason means that the whole window lost the focus, not that the user left the
        // field. Committing here would turn "98" back into 12345.
        QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(d.txtPassWord(), &away);
        EXPECT_EQ(d.txtPassWord()->text().toStdString(), "98");
        // The keys are added at the cursor behind "98", which gives 98765. Had the text been
        // selected or restored in between, the result would differ.
        QTest::keyClicks(d.txtPassWord(), "765");
        d.cmdPass_OK()->click();
    }));
    EXPECT_EQ(code, (Digits{9, 8, 7, 6, 5}));
}

TEST_F(frmPasswordTest, CancelKeepsTheCode)
{
    Digits code = {3, 1, 4, 1, 5};
    EXPECT_FALSE(Run(code, [](frmPassword& d) {
        // Enter makes the field accept 99999, but that changes the dialog's text only. The
        // caller's code must stay as it was after Cancel.
        Type(d.txtPassWord(), "99999", Commit::Enter);
        d.cmdPass_Cancel()->click();
    }));
    EXPECT_EQ(code, (Digits{3, 1, 4, 1, 5}));
    EXPECT_FALSE(Run(code, [](frmPassword& d) {
        EXPECT_EQ(d.txtPassWord()->text().toStdString(), "31415") << "opened again: the old code";
        // Closing the window counts as Cancel.
        d.close();
    }));
    EXPECT_EQ(code, (Digits{3, 1, 4, 1, 5}));
}

} // namespace
