// Reads and writes of the XU-42 through the program's own clone commands, against the simulated
// unit on a pseudo-terminal, at every line speed the program offers.
#include "unit42/start.h"

#include "adjust/profile/Common.h"
#include "tests/sim/SimUnit.h"
#include "tests/support/FakePlatformTest.h"
#include "tests/unitlink/UnitCloneSimFixture.h"
#include "tests/unitlink/UnitCloneTestHost.h"
#include "unitlink/clsCmcClone.h"

#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

namespace {

using namespace xu42;

using sim::SimUnitFault;
using unitlinktest::CheckListBox;
using unitlinktest::ErrorBox;

// Words the program shows as they are: no hex letters where digits belong.
std::vector<std::uint16_t> UnitWords()
{
    UnitImage unit;
    // Words 0 to 41 repeat one decimal digit: word 13 is 0x0101 * 3 = 0x0303. The others are
    // filled with 0xFFFF, apart from the two set below.
    for (std::size_t i = 0; i < unit.Image.size(); ++i)
        unit.Image[i] = i < 42 ? static_cast<std::uint16_t>(0x0101 * (i % 10)) : 0xFFFF;
    // The read test expects the first speed dial to show this word as 123, without the leading F.
    unit.Image[45] = 0xF123;
    unit.Image[98] = 0x4321;
    unit.RefreshData();
    return {unit.Image.begin(), unit.Image.end()};
}

// Each round builds a fresh unit and program with Start(), does its exchanges with Run() and looks
// at the boxes that came up. The exchange crosses a real pseudo-terminal in real time, so neither
// the serial port nor the clock is faked.
class CloneTest : public testsupport::FakePlatformTest {
protected:
    CloneTest() : FakePlatformTest({.fakeSerial = false, .manualTime = false})
    {
        std::filesystem::copy_file(KLONRA_UNIT42_DATA "/KlonraXU42.sts", dir_.filePath("KlonraXU42.sts").toStdString());
    }
    ~CloneTest() override { ::unsetenv("KLONRA_COM1"); }

    // The unit has to start first: its device path goes into KLONRA_COM1, through which the
    // program finds its port.
    void Start(std::set<SimUnitFault> faults, int speed, const std::string& accessCode = "70958")
    {
        sim::SimUnitOptions options;
        options.model = sim::SimUnitModel::Xu42;
        options.words = UnitWords();
        options.accessCode = accessCode;
        options.faults = std::move(faults);
        unit_ = std::make_unique<sim::SimUnit>(std::move(options));
        std::string error;
        ASSERT_TRUE(unit_->Start(&error)) << error;
        ::setenv("KLONRA_COM1", unit_->DevicePath().c_str(), 1);
        program_ = std::make_unique<XU42Program>(dir_.path().toStdString());
        ASSERT_TRUE(program_->Start());
        program_->Settings().PortSpeed = static_cast<std::int16_t>(speed);
    }

    // One exchange from the main window, under the progress window's modal loop.
    void Run(const std::string& kind)
    {
        // A write asks for confirmation each time. A read asks only when there are edits to lose,
        // so a test that expects that question queues the answer itself.
        if (kind == "Write")
            fakes_.boxes.QueueAnswer(platform::IDOK);
        // Queued beforehand, because StartClone() returns only after the progress window's loop
        // has ended.
        fakes_.forms.Queue(&unitlinktest::RunProgressLoop);
        program_->Window().StartClone(kind);
        EXPECT_FALSE(program_->Window().Clone().Clone_Running());
    }

    // The text of the last box of any kind, questions included; empty when none was shown.
    std::string LastText() const
    {
        const auto& shown = fakes_.boxes.Shown();
        return shown.empty() ? "" : shown.back().text;
    }
    // The text of the last box unless that was an OK/Cancel question. After a write that went well
    // the last box is still its confirmation, so this gives an empty string while LastText() gives
    // the question.
    std::string Box() const
    {
        const auto& shown = fakes_.boxes.Shown();
        return shown.empty() || shown.back().Buttons() == platform::MB_OKCANCEL ? "" : shown.back().text;
    }

    // Members are destroyed in reverse order: the program goes before the unit it talks to, and
    // the folder it works in goes last.
    QTemporaryDir dir_;
    std::unique_ptr<sim::SimUnit> unit_;
    std::unique_ptr<XU42Program> program_;
};

constexpr int kSpeeds[] = {1200, 2400, 9600, 14400, 19200, 28800};

TEST_F(CloneTest, ReadsAndWritesEveryWordAtEachSpeed)
{
    for (const int speed : kSpeeds) {
        SCOPED_TRACE(speed);
        Start({}, speed);
        program_->Window().GroupCode(3)->setText("12"); // typed, not yet stored: the read asks first
        fakes_.boxes.QueueAnswer(platform::IDOK);
        Run("Read");
        EXPECT_EQ(LastText(), "Read from transceiver,Data has been edited.");
        EXPECT_EQ(Box(), "");
        EXPECT_EQ(std::vector<std::uint16_t>(program_->Image().Image.begin(), program_->Image().Image.end()),
                  UnitWords());
        EXPECT_FALSE(program_->Image().DataModified) << "a read counts as not modified";
        EXPECT_EQ(program_->Window().windowTitle().toStdString(), "Untitled - Klonra-XU42");
        EXPECT_EQ(program_->Window().SpeedDial(0)->text().toStdString(), "123");
        // The speed chosen in the settings must be the one the unit saw on the line, not just a
        // value that was stored.
        EXPECT_EQ(unit_->ProgramBaud(), speed);

        program_->Window().SpeedDial(1)->setText("4567"); // typed, not yet stored: the write takes it
        Run("Write");
        EXPECT_EQ(LastText(), "Write to transceiver.");
        EXPECT_EQ(Box(), "");
        EXPECT_EQ(unit_->RecordsWritten(), 99);
        // Compared with the program's image rather than UnitWords(), since the dial typed above
        // has changed a word in both.
        const std::vector<std::uint16_t> stored = unit_->Words();
        EXPECT_EQ(stored, std::vector<std::uint16_t>(program_->Image().Image.begin(), program_->Image().Image.end()));
        EXPECT_EQ(stored[49], 0x4567);
        unit_.reset();
        program_.reset();
        // Box() and LastText() look at the last box shown, so one left from this speed could pass
        // for a result of the next.
        fakes_.boxes.ClearShown();
    }
}

// One way for an exchange to fail and the box it must end in. Without a fault the unit behaves
// normally, and the failure comes from the access code, as with 11111 here against the usual
// 70958.
struct FaultCase {
    const char* name;
    std::optional<SimUnitFault> fault;
    const char* kind;
    std::string box;
    std::string accessCode = "70958";
};

TEST_F(CloneTest, EveryFailureShowsItsBoxAndKeepsTheImage)
{
    const FaultCase cases[] = {
        {"absent", SimUnitFault::Absent, "Read", ErrorBox("- No XU-42 Unit.")},
        {"unknown unit", SimUnitFault::UnknownUnit, "Read", ErrorBox("- Unknown Unit.")},
        {"wrong access code", std::nullopt, "Read", ErrorBox("- Five Digit Access Code error."), "11111"},
        {"long read", SimUnitFault::LongRead, "Read", ErrorBox("- Data Overflow.")},
        {"short read", SimUnitFault::ShortRead, "Read", ErrorBox("- There is not enough data.")},
        {"bad record", SimUnitFault::BadRecord, "Read", CheckListBox("Illegal Data.")},
        {"silence", SimUnitFault::Silence, "Read", CheckListBox("No answer from transceiver.")},
        {"one ack", SimUnitFault::OneAck, "Write", CheckListBox("No answer from transceiver.")},
        {"port gone", SimUnitFault::PortGone, "Write", CheckListBox("Cannot access COM port.")},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<SimUnitFault> faults;
        if (c.fault)
            faults.insert(*c.fault);
        Start(faults, 9600, c.accessCode);
        // Taken after Start() and before the exchange, so that a read that breaks off halfway is
        // caught if it leaves any of its words in the image.
        const UnitImage::Words before = program_->Image().Image;
        Run(c.kind);
        EXPECT_EQ(Box(), c.box);
        EXPECT_EQ(program_->Image().Image, before);
        unit_.reset();
        program_.reset();
        fakes_.boxes.ClearShown();
    }
    // No device at the port's path at all: the box says which path, and why.
    const std::string path = dir_.filePath("no-such-port").toStdString();
    ::setenv("KLONRA_COM1", path.c_str(), 1);
    // Built directly, as Start() would bring up a unit and point KLONRA_COM1 at it.
    program_ = std::make_unique<XU42Program>(dir_.path().toStdString());
    ASSERT_TRUE(program_->Start());
    program_->Window().StartClone("Read");
    // The reason is taken from strerror(), so the expected text follows the wording of the
    // system's C library.
    EXPECT_EQ(Box(), CheckListBox("Cannot access COM1.\r\n" + path + ": cannot open: " + std::strerror(ENOENT)));
}

} // namespace
