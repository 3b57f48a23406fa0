// The group-code dialog: what it shows of an entry, its ID fields as typed, its five choices as
// flag bits, and OK and Cancel.
#include "tests/support/FakePlatformTest.h"
#include "tests/support/WaitUntil.h"
#include "tests/unit48/DialogInput.h"
#include "unit48/frmGroupCode.h"

#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace xu48;

using namespace xu48test;
using WorkGroup = frmGroupCode::WorkGroup;

class frmGroupCodeTest : public testsupport::FakePlatformTest {
protected:
    // Opens the dialog on the entry with the user's part; returns what Open returned.
    bool Run(WorkGroup& entry, std::function<void(frmGroupCode&)> user)
    {
        Script<frmGroupCode>(fakes_.forms, std::move(user));
        return frmGroupCode::Open(nullptr, entry);
    }
    // The order Scan, Inter-Connect, Sel Call, Trans-pond, ANI is the one the tables below use for
    // their five values. It is not the order of the bits, which are 40, 80, 20, 04 and 08.
    static std::array<QComboBox*, 5> Choices(const frmGroupCode& d)
    {
        return {d.cboGroup_Scan(), d.cboGroup_Inter(), d.cboGroup_Sel(), d.cboGroup_Trans(), d.cboGroup_ANI()};
    }
};

TEST_F(frmGroupCodeTest, OpensShowingTheEntryAndOkKeepsItsSecondByte)
{
    // The bytes are flags, a byte the dialog does not show, TX ID and RX ID. The flags 48 are 40
    // for Scan plus 08 for ANI, which gives the two Yes below.
    WorkGroup entry = {0x48, 0x5A, 0, 12};
    EXPECT_TRUE(Run(entry, [](frmGroupCode& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "GroupCode");
        EXPECT_EQ(d.txtGroupTXID()->text().toStdString(), "") << "an ID of 0 shows nothing";
        EXPECT_EQ(d.txtGroupRXID()->text().toStdString(), "12");
        const char* shown[] = {"Yes", "No", "No", "No", "Yes"};
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(Choices(d)[i]->currentText().toStdString(), shown[i]) << i;
        testsupport::Screenshot(&d, "xu48-groupcode");
        d.cmdGroupOK()->click();
    }));
    // 5A has no field in the dialog, so it can only survive if OK keeps the entry's own second
    // byte.
    EXPECT_EQ(entry, (WorkGroup{0x48, 0x5A, 0, 12}));
}

TEST_F(frmGroupCodeTest, IdFieldsAsTyped)
{
    // Non-digits are dropped, so "x1y2" is 12 and "-7" is 7. Values above 250 become 250, even
    // with thirteen digits, and an entry that comes to 0 is shown as an empty field.
    struct Case {
        // Chooses the RX field and byte 3, or the TX field and byte 2.
        bool rx;
        const char* typed;
        Commit commit;
        const char* shown;
        std::uint8_t stored;
    } cases[] = {
        {false, "300", Commit::Enter, "250", 250}, {false, "abc", Commit::Leave, "", 0},
        {false, "x1y2", Commit::Leave, "12", 12},  {false, "", Commit::Enter, "", 0},
        {true, "250", Commit::Leave, "250", 250},  {true, "0", Commit::Enter, "", 0},
        {true, "-7", Commit::Leave, "7", 7},       {true, "1234567890123", Commit::Enter, "250", 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Both IDs start at 9, a value no row stores, so a field that was not taken over stands
        // out and the other ID can be seen to stay.
        WorkGroup entry = {0x40, 0, 9, 9};
        EXPECT_TRUE(Run(entry, [&c](frmGroupCode& d) {
            QLineEdit* field = c.rx ? d.txtGroupRXID() : d.txtGroupTXID();
            Type(field, c.typed, c.commit);
            EXPECT_EQ(field->text().toStdString(), c.shown);
            EXPECT_TRUE(StillOpen(d)) << "Enter stays in the dialog";
            d.cmdGroupOK()->click();
        }));
        EXPECT_EQ(entry[c.rx ? 3 : 2], c.stored);
        EXPECT_EQ(entry[c.rx ? 2 : 3], 9);
    }
}

TEST_F(frmGroupCodeTest, ChoicesMakeTheFlagsByte)
{
    // OK builds the flags from the five lists alone. 13 has none of their bits and becomes 00, and
    // FF becomes EC, which is 80 + 40 + 20 + 08 + 04. Without a choice for Scan, EC loses its 40
    // and gives AC.
    struct Case {
        const char* name;
        std::uint8_t flagsIn;
        std::array<int, 5> chosen; // -1 keeps what the dialog shows; -2 leaves the list without a choice
        std::uint8_t flagsOut;
    } cases[] = {
        {"unused bits dropped", 0x13, {-1, -1, -1, -1, -1}, 0x00},
        {"all set stays", 0xFF, {-1, -1, -1, -1, -1}, 0xEC},
        {"Scan", 0x00, {1, 0, 0, 0, 0}, 0x40},
        {"Inter-Connect", 0x00, {0, 1, 0, 0, 0}, 0x80},
        {"Sel Call", 0x00, {0, 0, 1, 0, 0}, 0x20},
        {"Trans-pond", 0x00, {0, 0, 0, 1, 0}, 0x04},
        {"ANI", 0x00, {0, 0, 0, 0, 1}, 0x08},
        {"all five", 0x00, {1, 1, 1, 1, 1}, 0xEC},
        {"all cleared", 0xEC, {0, 0, 0, 0, 0}, 0x00},
        {"no choice is No", 0xEC, {-2, 1, 1, 1, 1}, 0xAC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkGroup entry = {c.flagsIn, 0, 3, 4};
        EXPECT_TRUE(Run(entry, [&c](frmGroupCode& d) {
            for (std::size_t i = 0; i < 5; ++i) {
                // The marker -2 is raised to -1, the index that leaves a QComboBox without a
                // current item; 0 is No and 1 is Yes.
                if (c.chosen[i] != -1)
                    Choices(d)[i]->setCurrentIndex(std::max(c.chosen[i], -1));
                // Sent to each list, changed or not, so a default button reacting to Enter would
                // close the dialog before the loop is through.
                QTest::keyClick(Choices(d)[i], Qt::Key_Return);
                EXPECT_TRUE(StillOpen(d)) << "Enter in a list presses no button";
            }
            d.cmdGroupOK()->click();
        }));
        // The second byte and both IDs have to come through a change of flags untouched.
        EXPECT_EQ(entry, (WorkGroup{c.flagsOut, 0, 3, 4}));
    }
}

TEST_F(frmGroupCodeTest, CancelAndTheCloseBoxLeaveTheEntry)
{
    // Both ways out have to make Open return false and discard the edits.
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        WorkGroup entry = {0x48, 0x01, 7, 0};
        EXPECT_FALSE(Run(entry, [closeBox](frmGroupCode& d) {
            // The ID is committed and a list changed before leaving, so the test covers edits the
            // dialog has already accepted.
            Type(d.txtGroupTXID(), "99", Commit::Leave);
            d.cboGroup_Inter()->setCurrentIndex(1);
            Leave(d.cboGroup_Inter());
            if (closeBox)
                d.close();
            else
                d.cmdGroupCancel()->click();
        }));
        // Compared as a whole: the flags would be C8 if the Inter-Connect choice had been written,
        // and the TX ID 99 instead of 7.
        EXPECT_EQ(entry, (WorkGroup{0x48, 0x01, 7, 0}));
    }
}

} // namespace
