// The Global dialog: what it shows of an image, each field as typed with the bytes OK then
// stores, and Cancel.
#include "tests/support/FakePlatformTest.h"
#include "tests/support/WaitUntil.h"
#include "tests/unit48/DialogInput.h"
#include "unit48/Rig_Table.h"
#include "unit48/frmGloval.h"

#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace xu48;

using namespace xu48test;
using Buffer = clsRig_Master::Buffer;

// The default image, with 12345 as the stored access code and 0x33 in the spare byte 21.
Buffer StartImage()
{
    clsRig_Master master;
    // Set before the default image is built, which copies the code into bytes 3 to 7. As 12345 is
    // not the built-in 70958, the tests can tell which of the two a refused entry falls back to.
    master.SetDefaultAccessCode({1, 2, 3, 4, 5});
    Rig_Table::Default_Image(master);
    master.Edit_Image[21] = 0x33;
    return master.Edit_Image;
}

class frmGlovalTest : public testsupport::FakePlatformTest {
protected:
    // Returns what Open returns: true after OK, false after Cancel or closing. The image is
    // changed in place, so callers compare it afterwards.
    bool Run(Buffer& image, std::function<void(frmGloval&)> user)
    {
        // The script has to be waiting before Open is called, as Open returns only once the user's
        // part has ended the dialog.
        Script<frmGloval>(fakes_.forms, std::move(user));
        return frmGloval::Open(nullptr, image);
    }
};

TEST_F(frmGlovalTest, ShowsTheImagesItems)
{
    // IDs are shown nibble by nibble. Leading Fs vanish, but an F between digits shows as a blank:
    // FF F7 0F 36 reads "70 36". A nibble A is written as the number 10, so A1 23 reads "10123".
    // The delay's default byte 71 is hex for 113.
    struct Case {
        const char* name;
        // Bytes laid over the start image; an empty map shows the image as it is.
        std::map<std::size_t, std::uint8_t> bytes;
        // A pointer to the getter, so one loop can check any of the text fields.
        QLineEdit* (frmGloval::*field)() const;
        const char* shown;
    } cases[] = {
        {"access code", {}, &frmGloval::txtFiveDigit, "12345"},
        {"leading zero", {{3, 0}}, &frmGloval::txtFiveDigit, "02345"},
        {"scan resume", {}, &frmGloval::txtScanResume, "7.000"},
        {"call timeout", {{27, 35}}, &frmGloval::txtCallTimeout, "35.000"},
        {"decoder ID", {}, &frmGloval::txtDTMFID, "70958"},
        {"decoder ID, inner F", {{8, 0xFF}, {9, 0xF7}, {10, 0x0F}, {11, 0x36}}, &frmGloval::txtDTMFID, "70 36"},
        {"decoder ID, nibble A", {{8, 0xFF}, {9, 0xFF}, {10, 0xA1}, {11, 0x23}}, &frmGloval::txtDTMFID, "10123"},
        {"kill ID empty", {}, &frmGloval::txtDTMFKillID, ""},
        {"kill ID, eight digits",
         {{12, 0x86}, {13, 0x42}, {14, 0x97}, {15, 0x53}},
         &frmGloval::txtDTMFKillID,
         "86429753"},
        {"delay", {}, &frmGloval::txtTXData_Delay, "113"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Buffer image = StartImage();
        for (const auto& [address, value] : c.bytes)
            image[address] = value;
        // Includes the 0x33 in byte 21, so Cancel is also shown to leave the spare byte alone.
        const Buffer before = image;
        EXPECT_FALSE(Run(image, [&c](frmGloval& d) {
            EXPECT_EQ((d.*c.field)()->text().toStdString(), c.shown);
            d.cmdCancel()->click();
        }));
        EXPECT_EQ(image, before);
    }

    // The polarity lists: "-(Minus)" for any byte but 0.
    Buffer image = StartImage();
    // 0x80 is neither 0 nor the 0xFF that OK stores, which shows that any other byte reads as
    // minus. Byte 19 stays 0 and gives plus.
    image[18] = 0x80;
    EXPECT_FALSE(Run(image, [](frmGloval& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Global");
        EXPECT_EQ(d.cboTXData()->currentText().toStdString(), "-(Minus)");
        EXPECT_EQ(d.cboRXData()->currentText().toStdString(), "+(Plus)");
        testsupport::Screenshot(&d, "xu48-global");
        d.close();
    }));
}

TEST_F(frmGlovalTest, FieldsAsTypedAndTheBytesOkStores)
{
    // Characters that are not digits are dropped from codes and IDs, so "0 12-3x4" is the code
    // 01234. A code without exactly five digits gives way to the stored one. Timers keep the part
    // before the point and go to 1 or 35 when out of range: "7.5" gives 7, "99" gives 35. A
    // decoder ID of three or nine digits returns to the stored ID, while an empty one is accepted.
    // A kill ID that is too short becomes empty. Delays stop at 255.
    struct Case {
        QLineEdit* (frmGloval::*field)() const;
        const char* typed;
        Commit commit;
        const char* shown;
        // IDs are packed two digits to a byte and filled with F on the left, so 907315 is stored
        // from address 8 as FF 90 73 15.
        std::size_t address;
        std::vector<std::uint8_t> stored; // from address on
    } cases[] = {
        {&frmGloval::txtFiveDigit, "54321", Commit::Enter, "54321", 3, {5, 4, 3, 2, 1}},
        {&frmGloval::txtFiveDigit, "0 12-3x4", Commit::Leave, "01234", 3, {0, 1, 2, 3, 4}},
        {&frmGloval::txtFiveDigit, "1234", Commit::Leave, "12345", 3, {1, 2, 3, 4, 5}},
        {&frmGloval::txtFiveDigit, "123456", Commit::Enter, "12345", 3, {1, 2, 3, 4, 5}},
        {&frmGloval::txtFiveDigit, "", Commit::Leave, "12345", 3, {1, 2, 3, 4, 5}},
        {&frmGloval::txtScanResume, "0", Commit::Leave, "1.000", 17, {1}},
        {&frmGloval::txtScanResume, "99", Commit::Enter, "35.000", 17, {35}},
        {&frmGloval::txtScanResume, "7.5", Commit::Leave, "7.000", 17, {7}},
        {&frmGloval::txtScanResume, "abc", Commit::Leave, "1.000", 17, {1}},
        {&frmGloval::txtScanResume, "", Commit::Enter, "1.000", 17, {1}},
        {&frmGloval::txtScanResume, "1.9.9", Commit::Enter, "1.000", 17, {1}},
        {&frmGloval::txtCallTimeout, "20", Commit::Enter, "20.000", 27, {20}},
        {&frmGloval::txtCallTimeout, "999999999999", Commit::Leave, "35.000", 27, {35}},
        {&frmGloval::txtDTMFID, "123", Commit::Leave, "70958", 8, {0xFF, 0xF7, 0x09, 0x58}},
        {&frmGloval::txtDTMFID, "123456789", Commit::Enter, "70958", 8, {0xFF, 0xF7, 0x09, 0x58}},
        {&frmGloval::txtDTMFID, "5678", Commit::Leave, "5678", 8, {0xFF, 0xFF, 0x56, 0x78}},
        {&frmGloval::txtDTMFID, "9-0-7-3-1-5", Commit::Enter, "907315", 8, {0xFF, 0x90, 0x73, 0x15}},
        {&frmGloval::txtDTMFID, "12345678", Commit::Leave, "12345678", 8, {0x12, 0x34, 0x56, 0x78}},
        {&frmGloval::txtDTMFID, "", Commit::Enter, "", 8, {0xFF, 0xFF, 0xFF, 0xFF}},
        {&frmGloval::txtDTMFID, "abc", Commit::Leave, "", 8, {0xFF, 0xFF, 0xFF, 0xFF}},
        {&frmGloval::txtDTMFKillID, "86429753", Commit::Enter, "86429753", 12, {0x86, 0x42, 0x97, 0x53}},
        {&frmGloval::txtDTMFKillID, "0000", Commit::Leave, "0000", 12, {0xFF, 0xFF, 0x00, 0x00}},
        {&frmGloval::txtDTMFKillID, "12", Commit::Leave, "", 12, {0xFF, 0xFF, 0xFF, 0xFF}},
        {&frmGloval::txtTXData_Delay, "300", Commit::Enter, "255", 24, {255}},
        {&frmGloval::txtTXData_Delay, "-5", Commit::Leave, "5", 24, {5}},
        {&frmGloval::txtTXData_Delay, "", Commit::Leave, "0", 24, {0}},
        {&frmGloval::txtTXData_Delay, "0255", Commit::Enter, "255", 24, {255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Buffer image = StartImage();
        // Starts as a full copy, so the comparison at the end also catches a field that writes
        // into its neighbours.
        Buffer expected = image;
        std::copy(c.stored.begin(), c.stored.end(), expected.begin() + static_cast<std::ptrdiff_t>(c.address));
        // OK clears the spare byte whichever field was edited.
        expected[21] = 0;
        EXPECT_TRUE(Run(image, [&c](frmGloval& d) {
            QLineEdit* field = (d.*c.field)();
            // The entry is committed and its text checked before OK is pressed, so the text comes
            // from the field's own check and not from the one OK makes.
            Type(field, c.typed, c.commit);
            EXPECT_EQ(field->text().toStdString(), c.shown);
            EXPECT_TRUE(StillOpen(d)) << "Enter stays in the dialog";
            d.cmdOK()->click();
        }));
        EXPECT_EQ(image, expected);
    }
}

TEST_F(frmGlovalTest, OkTakesEveryFieldAndClearsTheSpareByte)
{
    // Texts still being typed are checked by OK too: the other fields keep theirs meanwhile.
    Buffer image = StartImage();
    EXPECT_TRUE(Run(image, [](frmGloval& d) {
        d.txtFiveDigit()->setText("13579");
        d.txtScanResume()->setText("12");
        d.txtCallTimeout()->setText("0");
        d.txtDTMFID()->setText("4321");
        d.txtDTMFKillID()->setText("87654321");
        d.cboTXData()->setCurrentIndex(1);
        // Index -1 leaves the list without a choice, and OK stores that as FF in byte 19, the same
        // as minus.
        d.cboRXData()->setCurrentIndex(-1);
        d.txtTXData_Delay()->setText("9");
        d.cmdOK()->click();
        // OK writes the corrected value back into the field as well: the 0 typed above turns into
        // 1, both in the text and in byte 27.
        EXPECT_EQ(d.txtCallTimeout()->text().toStdString(), "1.000");
    }));
    Buffer expected = StartImage();
    // Addresses that are not listed, such as 16, have to keep the value of the start image.
    const std::map<std::size_t, std::uint8_t> bytes = {
        {3, 1},     {4, 3},     {5, 5},     {6, 7},     {7, 9},     {8, 0xFF},  {9, 0xFF},
        {10, 0x43}, {11, 0x21}, {12, 0x87}, {13, 0x65}, {14, 0x43}, {15, 0x21}, {17, 12},
        {18, 0xFF}, {19, 0xFF}, {21, 0},    {24, 9},    {27, 1},
    };
    for (const auto& [address, value] : bytes)
        expected[address] = value;
    EXPECT_EQ(image, expected);

    // OK without a change: only the spare byte.
    image = StartImage();
    // The stored values are all in range, so turning them into text and back gives the same bytes.
    EXPECT_TRUE(Run(image, [](frmGloval& d) { d.cmdOK()->click(); }));
    expected = StartImage();
    expected[21] = 0;
    EXPECT_EQ(image, expected);
}

TEST_F(frmGlovalTest, CancelLeavesTheImage)
{
    Buffer image = StartImage();
    EXPECT_FALSE(Run(image, [](frmGloval& d) {
        // These entries are already committed in the dialog when Cancel is pressed, so the dialog
        // must not write to the caller's image before OK.
        Type(d.txtScanResume(), "20", Commit::Leave);
        Type(d.txtDTMFID(), "", Commit::Enter);
        d.cboRXData()->setCurrentIndex(1);
        Leave(d.cboRXData());
        d.cmdCancel()->click();
    }));
    EXPECT_EQ(image, StartImage());
}

} // namespace
