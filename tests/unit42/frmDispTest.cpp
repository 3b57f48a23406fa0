/*
 * Runs the whole program in a temporary folder and works its windows as a user does, with keys,
 * clicks, menu items and tool bar actions. Start creates the program and waits for its window to
 * become active; after that the tests compare widgets, the image, the settings and the files
 * written. Dialogs, message boxes and timers come from the fakes of the base fixture, so answers
 * are queued before the action that needs them, and time passes when a test calls Ticks. The tests
 * cover starting, settings, storing edits, file commands, colours, menus and the two small forms.
 */
#include "unit42/frmAbout.h"
#include "unit42/frmPassWord.h"
#include "unit42/start.h"

#include "tests/support/FakePlatformTest.h"
#include "tests/support/Palettes.h"
#include "tests/support/ReadFile.h"
#include "tests/support/WaitUntil.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace {

using namespace xu42;

class frmDispTest : public testsupport::FakePlatformTest {
protected:
    // The program looks for the initial file in the folder given to it and does not start without
    // one, so the copy is made before any test body runs.
    frmDispTest() { std::filesystem::copy_file(KLONRA_UNIT42_DATA "/KlonraXU42.sts", Path("KlonraXU42.sts")); }

    std::string Path(const std::string& name) const
    {
        return dir_.filePath(QString::fromStdString(name)).toStdString();
    }

    // Starts the program in the test folder and shows its window with the focus.
    void Start()
    {
        program_ = std::make_unique<XU42Program>(dir_.path().toStdString());
        ASSERT_TRUE(program_->Start());
        Window().show();
        QApplication::setActiveWindow(&Window());
        // Keyboard focus goes with the active window, and the window system may report the
        // activation only with later events, hence the wait.
        ASSERT_TRUE(testsupport::WaitUntil([this] { return Window().isActiveWindow(); }));
    }
    // Usable from Start until program_ is reset; outside that time the pointer is null.
    frmDisp& Window() { return program_->Window(); }

    // The window draws; its picture is kept when KLONRA_SCREENSHOTS names a folder.
    static void Grab(QWidget& widget, const char* name)
    {
        ASSERT_FALSE(widget.grab().isNull());
        testsupport::Screenshot(&widget, name);
    }

    // Members are destroyed in reverse order, so the program is gone before its folder is removed.
    QTemporaryDir dir_;
    std::unique_ptr<XU42Program> program_;
};

TEST_F(frmDispTest, StartsUntitledWithTheInitialFileAndRefusesToStartWithoutIt)
{
    Start();
    EXPECT_EQ(Window().windowTitle().toStdString(), "Untitled - Klonra-XU42");
    EXPECT_EQ(Window().GroupCode(0)->text().toStdString(), "0000");
    EXPECT_FALSE(program_->Image().DataModified);
    Grab(Window(), "xu42-speed-dial");
    program_.reset();

    std::ofstream(Path("KlonraXU42.sts"), std::ios::binary) << "0000\r\n";
    XU42Program illegal(dir_.path().toStdString());
    // An illegal initial file does not stop the program: it tells the user and goes on with an
    // image of zeros. With the file missing, as tested below, Start returns false.
    ASSERT_TRUE(illegal.Start());
    ASSERT_EQ(fakes_.boxes.Shown().size(), 1u);
    EXPECT_EQ(fakes_.boxes.Shown().back().text, "Illegal initial.\r\n\r\n" + Path("KlonraXU42.sts"));
    EXPECT_EQ(illegal.Image().Image, UnitImage::Words{});

    std::filesystem::remove(Path("KlonraXU42.sts"));
    XU42Program missing(dir_.path().toStdString());
    EXPECT_FALSE(missing.Start());
    EXPECT_EQ(fakes_.boxes.Shown().back().text, "Cannot open initial file.\r\n\r\n" + Path("KlonraXU42.sts"));
}

TEST_F(frmDispTest, SettingsOutOfRangeAreReplacedAndWrittenBackAtExit)
{
    // Port 7 and speed 4800 are replaced by 1 and 9600, while ToolBar=0 is accepted and hides the
    // bar. The file is written before Start, as the settings are checked right after it.
    std::ofstream(Path("KlonraXU42.ini"))
        << "[OPTION]\nPort=7\nSpeed=4800\nToolBar=0\n[RecentFiles]\nFileName(1)=/a/b.st2\n";
    Start();
    EXPECT_EQ(program_->Settings().PortNumber, 1);
    EXPECT_EQ(program_->Settings().PortSpeed, 9600);
    EXPECT_TRUE(Window().MenuCom(1)->isChecked());
    EXPECT_TRUE(Window().Key("KeyCOM1")->isChecked());
    EXPECT_EQ(Window().MenuFileSet(5)->text().toStdString(), "&1 b.st2");
    EXPECT_FALSE(Window().MenuToolbar()->isChecked());
    // Taken while the bar is hidden, so that the difference after the trigger is the bar's own
    // height and the rest of the window keeps its size.
    const int hiddenHeight = Window().height();
    Window().MenuToolbar()->trigger();
    EXPECT_TRUE(Window().Toolbar1()->isVisible());
    EXPECT_EQ(Window().height() - hiddenHeight, Window().Toolbar1()->sizeHint().height())
        << "the window grows by the tool bar";
    Window().Key("KeyCOM3")->trigger();
    EXPECT_TRUE(Window().MenuCom(3)->isChecked());
    EXPECT_FALSE(Window().Key("KeyCOM1")->isChecked());
    EXPECT_TRUE(Window().close());
    // Read after the window has closed: port 3 comes from the key just used, 9600 from the
    // replaced speed, ToolBar=1 from the menu, and the recent file is carried over.
    const std::string ini = testsupport::ReadAll(Path("KlonraXU42.ini"));
    EXPECT_NE(ini.find("Port=3"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Speed=9600"), std::string::npos) << ini;
    EXPECT_NE(ini.find("ToolBar=1"), std::string::npos) << ini;
    EXPECT_NE(ini.find("FileName(1)=/a/b.st2"), std::string::npos) << ini;
}

TEST_F(frmDispTest, TabClickStoresTheBoxBeingEditedAndEnablesThePageOnTheTimer)
{
    Start();
    QLineEdit* dial = Window().SpeedDial(3);
    dial->setFocus();
    QTest::keyClicks(dial, "1-2#3");
    // No Enter has been pressed, so the text is in the box alone; the change of page has to store
    // it.
    QTest::mouseClick(Window().Tab1(), Qt::LeftButton, {}, Window().Tab1()->tabRect(1).center());
    // Dial 3 begins at word 42 + 4 * 3 = 54 and its last digits are in the fourth word, 57. The
    // signs are dropped and the free place is filled with F.
    EXPECT_EQ(program_->Image().Image[42 + 4 * 3 + 3], 0xF123) << "stored before the page changed";
    EXPECT_EQ(dial->text().toStdString(), "123");
    EXPECT_TRUE(Window().TabChangePending());
    // Between the click and the tick both pages are disabled, so no key can reach a box on either
    // of them.
    EXPECT_FALSE(Window().Page(0)->isEnabled());
    EXPECT_FALSE(Window().Page(1)->isEnabled()) << "the new page waits for the tab timer";
    // The timer is a fake one, so a single tick of its interval finishes the change without real
    // waiting.
    fakes_.Ticks(1, frmDisp::kTabTimerMs);
    EXPECT_TRUE(Window().Page(1)->isEnabled());
    EXPECT_FALSE(Window().Page(0)->isEnabled());
    EXPECT_TRUE(program_->Image().DataModified);
    Grab(Window(), "xu42-configuration");

    // Enter stores a group code, shows it normalised and puts the caret after it.
    QLineEdit* group = Window().GroupCode(5);
    group->setFocus();
    QTest::keyClicks(group, "7");
    QTest::keyClick(group, Qt::Key_Return);
    EXPECT_EQ(group->text().toStdString(), "0007");
    EXPECT_EQ(group->cursorPosition(), 4);
    // Group codes begin at word 25, so group 5 is word 30.
    EXPECT_EQ(program_->Image().Image[30], 0x0007);
}

TEST_F(frmDispTest, SaveTakesTheBoxBeingEditedAndCloseAsksFirst)
{
    Start();
    QLineEdit* dial = Window().SpeedDial(0);
    dial->setFocus();
    QTest::keyClicks(dial, "555");
    fakes_.dialogs.QueueAnswer(Path("unit.st2"));
    // Triggering the action does not move the focus, so the dial is never left and 555 has not
    // been stored yet. Saving must fetch it from the box first.
    Window().Key("KeySave")->trigger();
    const std::string saved = testsupport::ReadAll(Path("unit.st2"));
    ASSERT_EQ(saved.size(), 99u * 6);
    // A line is 6 bytes with its CR LF, so word 45, the last of dial 0, begins at byte 270.
    EXPECT_EQ(saved.substr(45 * 6, 4), "F555");
    EXPECT_EQ(Window().windowTitle().toStdString(), "unit - Klonra-XU42");

    // This digit is typed but not stored. The close has to take it from the box before it decides
    // whether to ask, or the window would go without a question.
    QTest::keyClicks(dial, "6");
    fakes_.boxes.QueueAnswer(platform::IDCANCEL);
    EXPECT_FALSE(Window().close()) << "Cancel keeps the window";
    EXPECT_EQ(fakes_.boxes.Shown().back().text, "Save changes to unit.st2?");
    fakes_.boxes.QueueAnswer(platform::IDNO);
    EXPECT_TRUE(Window().close());
    EXPECT_EQ(testsupport::ReadAll(Path("unit.st2")), saved) << "No closes without saving";
}

// The file dialogs, and the boxes that follow them, come up over the main window: a command
// from a menu clicked with the mouse may find another window active (here one that stands for
// a pop-up), and after a dialog has closed no window of the program may be active, so a
// dialog or box without its owner lands elsewhere, or mid-screen.
TEST_F(frmDispTest, TheFileCommandsDialogsAndBoxesComeUpOverTheMainWindow)
{
    Start();
    QWidget popup;
    popup.show();
    std::ofstream(Path("bad.st2"), std::ios::binary) << "0000\r\n";
    // The edited row stands last because its edit stays unsaved after Cancel. An Open row after it
    // would bring up the save question too, and the close at the end of the test needs that edit.
    const struct {
        const char* box;
        int item;           // of the File menu
        std::string chosen; // in the file dialog
        bool edited;        // unsaved changes: the question comes first and is cancelled
    } rows[] = {
        {"Illegal data.", 1, Path("bad.st2"), false},
        {"Cannot open file.", 1, Path("gone.st2"), false},
        {"Cannot save file.", 3, Path("no folder/unit.st2"), false},
        {"Save changes to Untitled?", 1, Path("bad.st2"), true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.box);
        // Cleared in each round so that the count of one is for this row alone. The dialog records
        // go on growing, and the last of them is looked at.
        fakes_.boxes.ClearShown();
        if (row.edited) {
            QLineEdit* dial = Window().SpeedDial(0);
            dial->setFocus();
            QTest::keyClicks(dial, "5");
            fakes_.boxes.QueueAnswer(platform::IDCANCEL);
        }
        // Open asks for the file before the save question, so the row that is cancelled needs a
        // chosen file as well.
        fakes_.dialogs.QueueAnswer(row.chosen);
        QApplication::setActiveWindow(&popup);
        Window().MenuFileSet(row.item)->trigger();
        ASSERT_FALSE(fakes_.dialogs.Shown().empty());
        EXPECT_EQ(fakes_.dialogs.Shown().back().owner, &Window());
        ASSERT_EQ(fakes_.boxes.Shown().size(), 1u);
        const platform::MessageBoxRecord& box = fakes_.boxes.Shown().back();
        // A search backwards from position 0 can match only at the start, which leaves room for a
        // path after the message.
        EXPECT_EQ(box.text.rfind(row.box, 0), 0u) << box.text;
        EXPECT_EQ(box.owner, &Window());
    }

    // Closing with unsaved changes: Yes to the question opens the save dialog, over the main
    // window too, and the window closes once the file is written.
    fakes_.boxes.ClearShown();
    // The dialog records still hold those of the rows above, so the save dialog is recognised by
    // the count going up by one.
    const std::size_t dialogsBefore = fakes_.dialogs.Shown().size();
    fakes_.boxes.QueueAnswer(platform::IDYES);
    fakes_.dialogs.QueueAnswer(Path("closed.st2"));
    QApplication::setActiveWindow(&popup);
    ASSERT_TRUE(popup.isActiveWindow());
    EXPECT_TRUE(Window().close());
    ASSERT_EQ(fakes_.boxes.Shown().size(), 1u);
    EXPECT_EQ(fakes_.boxes.Shown().back().text, "Save changes to Untitled?");
    EXPECT_EQ(fakes_.boxes.Shown().back().owner, &Window());
    ASSERT_EQ(fakes_.dialogs.Shown().size(), dialogsBefore + 1);
    EXPECT_TRUE(fakes_.dialogs.Shown().back().save);
    EXPECT_EQ(fakes_.dialogs.Shown().back().owner, &Window());
    EXPECT_TRUE(std::filesystem::exists(Path("closed.st2")));

    EXPECT_EQ(fakes_.boxes.Verify(), "");
    EXPECT_EQ(fakes_.dialogs.Verify(), "");
}

// The code boxes take the desktop's colours, also when it changes while the program runs: a
// filled code reads on the field colour, an empty one shows on a tint of its own that is not
// the grey of a disabled box.
TEST_F(frmDispTest, CodeBoxesReadOnLightAndDarkDesktops)
{
    Start();
    Window().Tab1()->setCurrentIndex(1);
    // The page stays disabled until the tick, and the empty tint is to be judged on boxes that can
    // be typed in.
    fakes_.Ticks(1, frmDisp::kTabTimerMs);
    ASSERT_TRUE(Window().Page(1)->isEnabled());
    // Which codes are empty follows from the initial file, where group 0 is 0000 and the upper
    // block and group 1 have no code. The loop asserts this first, as the colour checks mean
    // nothing otherwise.
    const struct {
        const char* name;
        QLineEdit* box;
        bool empty;
    } boxes[] = {
        {"primary code", Window().Config1(0), false},
        {"upper block", Window().Config1(UnitImage::kUpperBlock), true},
        {"group 0", Window().GroupCode(0), false},
        {"group 1", Window().GroupCode(1), true},
    };
    for (const testsupport::NamedPalette& desktop : testsupport::DesktopPalettes()) {
        // The palette object lasts for one round. The window learns of new colours through events,
        // so the boxes are read after the wait and not at once.
        testsupport::ApplicationPalette palette(desktop.palette);
        ASSERT_TRUE(testsupport::WaitForPalette(Window()));
        const QColor field = desktop.palette.color(QPalette::Active, QPalette::Base);
        for (const auto& b : boxes) {
            SCOPED_TRACE(desktop.name + " " + b.name);
            ASSERT_EQ(b.box->text().isEmpty(), b.empty);
            const QColor back = b.box->palette().color(QPalette::Active, QPalette::Base);
            const QColor text = b.box->palette().color(QPalette::Active, QPalette::Text);
            EXPECT_GE(testsupport::ContrastRatio(text, back), 4.5) << "what is typed reads";
            if (!b.empty) {
                // A filled box must have exactly the field colour, which also rules out a tint
                // left over from an earlier palette. What follows the continue concerns empty
                // boxes alone.
                EXPECT_EQ(back, field);
                continue;
            }
            EXPECT_GE(testsupport::ContrastRatio(back, field), 1.2) << "an empty code shows as one";
            EXPECT_NE(back, desktop.palette.color(QPalette::Disabled, QPalette::Base)) << "and not as disabled";
            EXPECT_NE(back, desktop.palette.color(QPalette::Active, QPalette::Window));
            EXPECT_NE(back, desktop.palette.color(QPalette::Active, QPalette::Button));
        }
    }
}

// Each menu's mnemonics are its own: a letter opens one item, not a round of several. The
// frames carry their titles.
TEST_F(frmDispTest, MenuMnemonicsAreUniqueAndFramesTitled)
{
    Start();
    for (QAction* menu : Window().menuBar()->actions()) {
        SCOPED_TRACE(menu->text().toStdString());
        // One set for each menu: two menus may use the same letter, since it opens an item of the
        // menu that is open.
        std::set<QChar> letters;
        for (const QAction* item : menu->menu()->actions()) {
            const QString text = item->text();
            // Two ampersands stand for a literal one, so the search steps over both and goes on.
            // The first single one marks the mnemonic and ends the search: A&bout gives b. Case is
            // ignored, as it is when the key is pressed.
            for (qsizetype i = text.indexOf('&'); i >= 0 && i + 1 < text.size(); i = text.indexOf('&', i + 2)) {
                if (text[i + 1] == '&')
                    continue;
                EXPECT_TRUE(letters.insert(text[i + 1].toLower()).second)
                    << "&" << text[i + 1].toLatin1() << " again in " << text.toStdString();
                break;
            }
        }
    }
    EXPECT_EQ(Window().MenuFileSet(10)->text().toStdString(), "A&bout Klonra-XU42...");
    std::vector<std::string> titles;
    for (const QGroupBox* frame : Window().findChildren<QGroupBox*>())
        titles.push_back(frame->title().toStdString());
    // Sorted because the order of findChildren follows the widget tree, which is of no interest
    // here.
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles, (std::vector<std::string>{"Configuration", "Group Code", "Quick Dial", "Speed Dial"}));
}

struct PassCase {
    const char* typed;
    bool closes;
    std::int32_t code;
    const char* shown; // the box afterwards
};

TEST_F(frmDispTest, AccessCodeFormTakesOnlyFiveDigits)
{
    Start();
    // The accepted row stands last: it sets the code to 123, while the rows before it expect 70958
    // to be kept. They fail by being too short, too long and by holding a letter.
    const PassCase cases[] = {
        {"1234", false, 70958, "70958"},
        {"123456", false, 70958, "70958"},
        {"12a45", false, 70958, "70958"},
        {"00123", true, 123, "00123"},
    };
    // A reference into the settings, handed on to the forms, so the loop sees at once what a form
    // has stored.
    std::int32_t& code = program_->Settings().AccessCode;
    EXPECT_EQ(code, 70958);
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.typed);
        frmPassWord form(&Window(), code);
        form.show();
        // The whole code is selected when the form is shown, so the first key typed replaces it.
        EXPECT_EQ(form.FiveDigit()->selectedText().toStdString(), form.FiveDigit()->text().toStdString());
        form.FiveDigit()->setText(c.typed);
        QTest::keyClick(form.FiveDigit(), Qt::Key_Return);
        EXPECT_EQ(form.result() == QDialog::Accepted, c.closes);
        EXPECT_EQ(code, c.code);
        // A second form shows how the stored number is turned into text: 123 is padded to 00123.
        frmPassWord again(&Window(), code);
        EXPECT_EQ(again.FiveDigit()->text().toStdString(), c.shown);
        if (!c.closes) {
            EXPECT_EQ(form.FiveDigit()->text().toStdString(), "70958") << "the current code shown again";
        }
    }
    frmPassWord cancelled(&Window(), code);
    cancelled.FiveDigit()->setText("99999");
    // This button leaves the form without taking over 99999, so the code is still the 123 of the
    // last row.
    cancelled.PassSW(1)->click();
    EXPECT_EQ(code, 123);
    Grab(cancelled, "xu42-password");
    frmAbout about(&Window());
    EXPECT_EQ(about.windowTitle().toStdString(), "About Klonra-XU42");
    EXPECT_TRUE(about.Text()->text().startsWith("Klonra-XU42 Rev.2.0\n"));
    EXPECT_EQ(about.minimumSize(), about.size()) << "fixed, as it is laid out";
    EXPECT_EQ(about.maximumSize(), about.size());
    Grab(about, "xu42-about");
}

} // namespace
