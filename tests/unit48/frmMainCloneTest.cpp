// The XU-48 programmer's clone commands end to end: the main window's menu against the
// simulated unit on a pseudo-terminal, then the file the result is saved in.
#include "tests/sim/SimUnit.h"
#include "tests/support/FakePlatformTest.h"
#include "tests/unitlink/UnitCloneSimFixture.h"
#include "unit48/Rig_Table.h"
#include "unitlink/widgets/frmCloneProgress.h"
#include "unit48/start.h"

#include <QAction>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace xu48;

const std::size_t kHome0 = static_cast<std::size_t>(Rig_Table::Adr_Home[0]);
const std::size_t kPriority2 = static_cast<std::size_t>(Rig_Table::Adr_Priority[2]);

std::vector<std::uint16_t> Words(const clsRig_Master::Buffer& image)
{
    std::vector<std::uint16_t> words;
    for (int i = 0; i < clsRig_Master::kWords; ++i)
        words.push_back(static_cast<std::uint16_t>(image[2 * static_cast<std::size_t>(i)] * 256 +
                                                   image[2 * static_cast<std::size_t>(i) + 1]));
    return words;
}

class frmMainCloneTest : public testsupport::FakePlatformTest {
protected:
    frmMainCloneTest() : FakePlatformTest({.fakeSerial = false, .manualTime = false}) {}
    ~frmMainCloneTest() override { ::unsetenv("KLONRA_COM1"); }

    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        program_.Profile().SetFullPath(Path("KlonraXU48.ini"));
    }
    std::string Path(const std::string& name) const { return dir_.path().toStdString() + "/" + name; }

    // Runs the exchange a menu entry starts, under the progress window's modal loop.
    void RunFromMenu(QAction* action)
    {
        fakes_.forms.Queue(&unitlinktest::RunProgressLoop);
        action->trigger();
        EXPECT_FALSE(program_.Clone().Clone_Running());
    }

    QTemporaryDir dir_;
    XU48Program program_;
};

TEST_F(frmMainCloneTest, ReadEditWriteSaveAndReopen)
{
    // The unit holds a default image with system 3's priority ID 42 and system 1's home
    // repeater out of range (99).
    clsRig_Master unitImage;
    Rig_Table::Default_Image(unitImage);
    unitImage.Base_Image[kPriority2] = 42;
    unitImage.Base_Image[kHome0] = 99;
    sim::SimUnitOptions options;
    options.words = Words(unitImage.Base_Image);
    sim::SimUnit unit(options);
    std::string error;
    ASSERT_TRUE(unit.Start(&error)) << error;
    ::setenv("KLONRA_COM1", unit.DevicePath().c_str(), 1);

    program_.Start();
    frmMain& window = program_.Window();
    clsRig_Master& master = program_.Master();
    window.SetCOM(1);

    RunFromMenu(window.ReadAction());
    EXPECT_TRUE(fakes_.boxes.Shown().empty()) << "an unedited image is read without a question";
    EXPECT_EQ(master.Edit_Image[kHome0], 20) << "the image read is normalised";
    EXPECT_EQ(master.Edit_Image[kPriority2], 42);
    unitImage.Base_Image[kHome0] = 20;
    EXPECT_TRUE(std::equal(unitImage.Base_Image.begin(), unitImage.Base_Image.begin() + clsRig_Master::kImageSize,
                           master.Edit_Image.begin()));
    EXPECT_EQ(master.Base_Image, master.Edit_Image);
    EXPECT_TRUE(master.EditOn()) << "an image read counts as edited";
    EXPECT_EQ(window.TextField(0, frmMain::FieldHome)->text().toStdString(), "20") << "the pages show the image read";
    EXPECT_EQ(window.TextField(2, frmMain::FieldPriority)->text().toStdString(), "42");

    // Typed and not yet committed: the command takes it first.
    window.TextField(2, frmMain::FieldPriority)->setText(QStringLiteral("17x"));
    fakes_.boxes.QueueAnswer(platform::IDOK);
    RunFromMenu(window.WriteAction());
    ASSERT_EQ(fakes_.boxes.Shown().size(), 1u);
    EXPECT_EQ(fakes_.boxes.Shown()[0].text, "Write to transceiver.");
    EXPECT_EQ(unit.Words(), Words(master.Edit_Image)) << "the unit holds the edited image";

    fakes_.dialogs.QueueAnswer(Path("unit.stl"));
    window.FileAction(frmMain::EntrySave)->trigger();
    EXPECT_FALSE(master.EditOn());
    window.FileAction(frmMain::EntryNew)->trigger();
    EXPECT_EQ(master.Edit_Image[kPriority2], 0);
    window.FileAction(frmMain::EntryRecent0)->trigger();
    EXPECT_EQ(window.File_Path(), Path("unit.stl"));
    EXPECT_EQ(master.Edit_Image[kPriority2], 17);
    EXPECT_EQ(master.Edit_Image[kHome0], 20);
    EXPECT_EQ(fakes_.boxes.Shown().size(), 1u);
}

// The box of a failed exchange comes up over the main window, not wherever the screen's
// middle is: the progress window has closed and no window of the program may be active.
TEST_F(frmMainCloneTest, AFailedExchangeShowsItsBoxOverTheMainWindow)
{
    program_.Start();
    frmMain& window = program_.Window();
    window.show();
    const struct {
        sim::SimUnitFault fault;
        const char* box;
    } rows[] = {
        {sim::SimUnitFault::UnknownUnit, "Error:\r\n\r\n- Unknown Unit.\r\n"},
        {sim::SimUnitFault::Silence, "No answer from transceiver.\r\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.box);
        sim::SimUnitOptions options;
        options.faults.insert(row.fault);
        sim::SimUnit unit(options);
        std::string error;
        ASSERT_TRUE(unit.Start(&error)) << error;
        ::setenv("KLONRA_COM1", unit.DevicePath().c_str(), 1);
        window.SetCOM(1);
        fakes_.boxes.ClearShown();
        RunFromMenu(window.ReadAction());
        ASSERT_EQ(fakes_.boxes.Shown().size(), 1u);
        EXPECT_EQ(fakes_.boxes.Shown()[0].text.rfind(row.box, 0), 0u) << fakes_.boxes.Shown()[0].text;
        EXPECT_EQ(fakes_.boxes.Shown()[0].owner, &window);
    }
}

} // namespace
