// The adjust utility's window, offscreen, against the simulated radio on a pseudo-terminal.
#include "adjust/start.h"

#include "platform/MessageBoxService.h"
#include "platform/SerialPort.h"
#include "platform/SingleInstance.h"
#include "tests/sim/SimRadio.h"
#include "tests/support/FakePlatformTest.h"
#include "tests/support/Palettes.h"
#include "tests/support/WaitUntil.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include "tests/support/ReadFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

using namespace adj;

using testsupport::ReadAll;

// The simulated radio on a pseudo-terminal, under a running event loop: only the boxes are fake.
class frmMainTest : public testsupport::FakePlatformTest {
protected:
    // The simulated radio answers in real time, so the program's timers run in real time too.
    explicit frmMainTest(testsupport::FakePlatformOptions options = {.fakeSerial = false, .manualTime = false})
        : FakePlatformTest(options)
    {
    }
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        folder_ = dir_.path().toStdString();
        saved_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
        ::setenv("XDG_CONFIG_HOME", (folder_ + "/config").c_str(), 1);
        std::string error;
        ASSERT_TRUE(radio_.Start(&error)) << error;
        ::setenv("KLONRA_COM1", radio_.DevicePath().c_str(), 1);
    }
    void TearDown() override
    {
        program_.reset();
        std::filesystem::current_path(saved_);
        ::unsetenv("KLONRA_COM1");
        ::unsetenv("XDG_CONFIG_HOME");
    }
    void WriteConst(const std::string& text) { std::ofstream(folder_ + "/Const.ini", std::ios::binary) << text; }
    static std::string GoodConst()
    {
        std::string text = "Klonra ADJ Rev.1.0  \r\n";
        for (int i = 0; i < 21; ++i)
            text += std::to_string(i - 10) + "\r\n";
        return text;
    }
    bool StartProgram()
    {
        program_ = std::make_unique<AdjustProgram>();
        program_->Form().profMain.Path = folder_ + "/";
        return program_->Start();
    }
    frmMain& Window() { return program_->Window(); }
    void Connect()
    {
        Window().Button(0)->click();
        ASSERT_TRUE(testsupport::WaitUntil([this] { return Window().Operations().Step() >= AdjustStep::kTakeReload; }));
        // Everything is sent once after a read; wait until the cycle has reached its loop again.
        ASSERT_TRUE(testsupport::WaitUntil([this] {
            for (int i = 0; i < Window().Operations().Console().ListCount(); ++i) {
                if (Window().Operations().Console().flgChanged(i))
                    return false;
            }
            return !Window().Sequence().OpRunning();
        }));
    }

    QTemporaryDir dir_;
    std::string folder_;
    std::filesystem::path saved_;
    sim::SimRadio radio_;
    std::unique_ptr<AdjustProgram> program_;
};

TEST_F(frmMainTest, ConnectFillsTheConsoleAndTheConverters)
{
    WriteConst(GoodConst());
    ASSERT_TRUE(StartProgram());
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("Klonra ADJ Rev.1.0"));
    EXPECT_EQ(Window().ConsoleList()->count(), 15);
    EXPECT_EQ(Window().Button(1)->text(), QStringLiteral("Reload(F5)"));
    Window().show();
    Connect();

    const std::vector<std::uint8_t> image = radio_.Image();
    const QString power = Window().ConsoleList()->item(1)->text();
    EXPECT_TRUE(power.startsWith(QStringLiteral(" Power(Hi):") + QString::number(image[79]).rightJustified(4)))
        << power.toStdString();
    EXPECT_TRUE(Window().ConsoleList()->item(0)->text().startsWith(QStringLiteral("    CH No.: 01")))
        << Window().ConsoleList()->item(0)->text().toStdString();
    ASSERT_TRUE(testsupport::WaitUntil([this] {
        return Window().ConverterList(0)->item(1)->text() == QStringLiteral("VIN  :176:B0h: 13.80V");
    })) << Window().ConverterList(0)->item(1)->text().toStdString();
    EXPECT_TRUE(Window().ConverterList(0)->item(2)->text().startsWith(QStringLiteral("TEMPS:173:ADh:")));
    EXPECT_TRUE(Window().ConverterList(1)->item(4)->text().endsWith(QStringLiteral("%")));
    // Both lists are on screen above the console, with every line in view.
    for (int list = 0; list < 2; ++list) {
        QListWidget* converters = Window().ConverterList(list);
        SCOPED_TRACE(list);
        EXPECT_TRUE(converters->isVisible());
        EXPECT_GT(converters->width(), 0);
        const QRect last = converters->visualItemRect(converters->item(converters->count() - 1));
        EXPECT_TRUE(converters->viewport()->rect().contains(last)) << "the last line is cut off";
        EXPECT_LT(converters->mapTo(&Window(), QPoint(0, converters->height())).y(),
                  Window().ConsoleList()->mapTo(&Window(), QPoint(0, 0)).y());
    }
    testsupport::Screenshot(&Window(), "adjust-connected");
    EXPECT_EQ(Window().PortLabel()->text(), QStringLiteral("COM1: OPEN"));
    EXPECT_TRUE(fakes_.boxes.Shown().empty());
}

TEST_F(frmMainTest, AChangedItemIsSentAsItsAdjustCommand)
{
    WriteConst(GoodConst());
    ASSERT_TRUE(StartProgram());
    Window().show();
    Connect();
    const int before = radio_.Image()[274];
    // Converter reads are adjust commands too; what is not a read is what the console sent.
    const auto sent = [this] {
        const sim::SimRadioStats stats = radio_.Stats();
        return stats.adjustCommands - stats.converterReads;
    };
    const int commands = sent();
    Window().ConsoleList()->setFocus();
    Window().ConsoleList()->setCurrentRow(9); // SQL
    QTest::keyClick(Window().ConsoleList(), Qt::Key_Right);
    const int expected = std::min(before + 1, 255);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return radio_.Image()[274] == expected; }));
    EXPECT_EQ(program_->Radio().eepImage().ReadByte(274), expected);
    EXPECT_EQ(radio_.Stats().lastAdjustCommand, 0x04);
    // A second command would go out in the next cycle at the latest. The reads of the second
    // reload come after the window has been once round its whole cycle since, and the radio
    // takes its frames in order: a second command is counted by the time those reads are.
    for (int reload = 0; reload < 2; ++reload) {
        const int reads = radio_.Stats().converterReads;
        Window().Button(1)->click();
        ASSERT_TRUE(testsupport::WaitUntil([&] { return radio_.Stats().converterReads >= reads + 12; }));
    }
    EXPECT_EQ(sent(), commands + 1) << "exactly one command";
}

TEST_F(frmMainTest, EnterKeysMarkTheSelectedItemForItsEnterAction)
{
    WriteConst(GoodConst());
    ASSERT_TRUE(StartProgram());
    clsConsole& console = Window().Operations().Console();
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool marks;
    } cases[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier, true},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, true},
        {"keypad separator", Qt::Key_Comma, Qt::KeypadModifier, true},
        {"comma", Qt::Key_Comma, Qt::NoModifier, false},
        {"keypad decimal", Qt::Key_Period, Qt::KeypadModifier, false},
    };
    const int row = clsIndOp_RigZ640::kTxf;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        console.set_flgEnterOn(row, false);
        Window().ConsoleList()->setCurrentRow(row);
        QTest::keyClick(Window().ConsoleList(), c.key, c.modifiers);
        EXPECT_EQ(console.flgEnterOn(row), c.marks);
    }
}

TEST_F(frmMainTest, F5ReloadsTheConverters)
{
    WriteConst(GoodConst());
    ASSERT_TRUE(StartProgram());
    Window().show();
    Window().activateWindow();
    ASSERT_TRUE(testsupport::WaitUntil([this] { return Window().isActiveWindow(); }));
    Connect();
    const int before = radio_.Stats().converterReads;
    QTest::keyClick(&Window(), Qt::Key_F5);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return radio_.Stats().converterReads >= before + 12; }));
}

// A radio whose processor works on one request at a time and takes its time over a converter
// read answers the sends of that read one lateness after another. After Reload every row
// shows its own channel's value, without a box.
TEST_F(frmMainTest, ARadioThatAnswersOneRequestAtATimeLateGetsEveryFigureRight)
{
    WriteConst(GoodConst());
    // Real time on a real line: how many sends a read takes depends on when the heartbeat
    // runs, so the count is left to the manual-clock tests, and the latest radio keeps a
    // margin from the 3.6 s time-out that a loaded machine cannot eat.
    const int lateness[] = {1300, 2500, 3300};
    const int channels[] = {0, 3, 5, 4, 16, 17, 12, 13, 14, 11, 15, 18}; // A/D 1..4, D/A 1..8
    for (const int lateMs : lateness) {
        SCOPED_TRACE(lateMs);
        sim::SimRadioOptions options;
        options.readTimeMs = lateMs;
        options.slowReads = 3; // the Reload's first read and its sends again (or the next read)
        sim::SimRadio slow(options);
        std::string error;
        ASSERT_TRUE(slow.Start(&error)) << error;
        ::setenv("KLONRA_COM1", slow.DevicePath().c_str(), 1);
        ASSERT_TRUE(StartProgram());
        Window().show();
        Connect();
        ASSERT_TRUE(testsupport::WaitUntil([this] { return !Window().Sequence().OpRunning(); }));
        const int before = slow.Stats().converterReads;
        slow.SetFault(sim::SimFault::SlowReads);
        Window().Button(1)->click();
        const auto reading = [this] {
            const AdjustStep step = Window().Operations().Step();
            return step >= AdjustStep::kReadVin && step <= AdjustStep::kReadAgc;
        };
        ASSERT_TRUE(testsupport::WaitUntil([&] { return reading(); }));
        ASSERT_TRUE(testsupport::WaitUntil([&] { return !reading(); }));
        EXPECT_GT(slow.Stats().converterReads - before, 12) << "no read was sent again: nothing was late";
        for (std::size_t row = 0; row < std::size(channels); ++row) {
            const int v = sim::SimRadioOptions::DefaultConverters().at(static_cast<std::uint8_t>(channels[row]));
            const bool ad = row < 4;
            const QString text =
                Window().ConverterList(ad ? 0 : 1)->item(static_cast<int>(ad ? row : row - 4) + 1)->text();
            EXPECT_TRUE(text.contains(QString::asprintf("%3d:%02Xh:", v, v))) << text.toStdString();
        }
        EXPECT_TRUE(fakes_.boxes.Shown().empty());
        program_.reset(); // before its radio goes
    }
}

TEST_F(frmMainTest, ASilentRadioGivesItsMessage)
{
    WriteConst(GoodConst());
    ASSERT_TRUE(StartProgram());
    radio_.SetFault(sim::SimFault::Silence);
    Window().Button(0)->click();
    ASSERT_TRUE(testsupport::WaitUntil([this] { return !fakes_.boxes.Shown().empty(); }));
    EXPECT_EQ(fakes_.boxes.Shown()[0].text.substr(0, 27), "No answer from transceiver.");
    EXPECT_EQ(fakes_.boxes.Shown()[0].caption, "Klonra ADJ Rev.1.0");
    EXPECT_EQ(Window().Operations().Step(), AdjustStep::kIdle);
}

// A port that cannot be opened: the box names the device and the system's reason under its
// first line. Root opens any device, so the rows fail in ways that root meets too.
TEST_F(frmMainTest, APortThatCannotBeOpenedSaysWhichDeviceAndWhy)
{
    WriteConst(GoodConst());
    const struct {
        std::string path;
        int error;
    } rows[] = {
        {folder_ + "/no-such-port", ENOENT},
        {folder_, EISDIR},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        ::setenv("KLONRA_COM1", row.path.c_str(), 1);
        ASSERT_TRUE(StartProgram());
        fakes_.boxes.ClearShown();
        Window().Button(0)->click();
        ASSERT_TRUE(testsupport::WaitUntil([this] { return !fakes_.boxes.Shown().empty(); }));
        EXPECT_EQ(fakes_.boxes.Shown()[0].text, "Cannot access COM1.\r\n" + row.path +
                                                    ": cannot open: " + std::strerror(row.error) +
                                                    "\r\n\r\nCheck the following:\r\n- The COM port settings.\r\n"
                                                    "- Cloning cable connections.\r\n- Transceiver power is ON.");
        program_->Shutdown();
    }
}

// Reads the port label at the moment each box is shown.
class LabelAtBox final : public platform::MessageBoxService {
public:
    explicit LabelAtBox(std::function<QString()> label) : label_(std::move(label)) {}
    using platform::MessageBoxService::Show;
    platform::MessageBoxAnswer Show(const std::string&, const std::string&, unsigned, QWidget*) override
    {
        labels.push_back(label_());
        return platform::IDOK;
    }
    std::vector<QString> labels;

private:
    std::function<QString()> label_;
};

TEST_F(frmMainTest, WhileAnErrorBoxIsUpThePortLabelSaysClosed)
{
    WriteConst(GoodConst());
    ASSERT_TRUE(StartProgram());
    LabelAtBox boxes([this] { return Window().PortLabel()->text(); });
    platform::SetMessageBoxService(&boxes);
    Window().show();
    radio_.SetFault(sim::SimFault::Silence);
    Window().Button(0)->click();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !boxes.labels.empty(); }));
    EXPECT_EQ(boxes.labels[0].toStdString(), "COM1: CLOSE");
    platform::SetMessageBoxService(&fakes_.boxes);
}

// The program's serial ports, each counting the writes its device failed (took fewer bytes
// than it was given), with the real ports of the test underneath.
class WriteCountingPorts final : public platform::SerialPortFactory {
public:
    explicit WriteCountingPorts(platform::SerialPortFactory& inner) : inner_(inner) {}
    std::unique_ptr<platform::SerialPort> Create() override
    {
        return std::make_unique<Port>(inner_.Create(), failedWrites_);
    }
    int FailedWrites() const { return *failedWrites_; }

private:
    class Port final : public platform::SerialPort {
    public:
        Port(std::unique_ptr<platform::SerialPort> inner, std::shared_ptr<int> failed)
            : inner_(std::move(inner)), failed_(std::move(failed))
        {
        }
        bool Open(const std::string& path, const platform::SerialSettings& settings) override
        {
            return inner_->Open(path, settings);
        }
        void Close() override { inner_->Close(); }
        bool IsOpen() const override { return inner_->IsOpen(); }
        int Read(std::uint8_t* buffer, int n) override { return inner_->Read(buffer, n); }
        int Write(const std::uint8_t* bytes, int n, int timeoutMs) override
        {
            const int wrote = inner_->Write(bytes, n, timeoutMs);
            if (wrote < n)
                ++*failed_;
            return wrote;
        }
        bool HungUp() override { return inner_->HungUp(); }
        int InQueueCount() override { return inner_->InQueueCount(); }
        int OutQueueCount() override { return inner_->OutQueueCount(); }
        std::string ErrorString() const override { return inner_->ErrorString(); }

    private:
        std::unique_ptr<platform::SerialPort> inner_;
        std::shared_ptr<int> failed_;
    };

    platform::SerialPortFactory& inner_;
    std::shared_ptr<int> failedWrites_ = std::make_shared<int>(0);
};

// The radio (or its cable) goes away after Connect; the user then changes Power(Hi). The
// adjust command cannot be written to the port, which ends the exchange as a radio that stops
// answering does: that box once, the port closed and said so, nothing more written, and the
// window never held up. Once the radio is back, Connect works again.
TEST_F(frmMainTest, ARadioGoneAfterConnectIsReportedOnceAndThePortIsClosed)
{
    WriteConst(GoodConst());
    WriteCountingPorts ports(fakes_.realPorts);
    platform::SetSerialPortFactory(&ports);
    struct Restore {
        testsupport::FakePlatform& fakes;
        ~Restore() { platform::SetSerialPortFactory(&fakes.realPorts); }
    } restore{fakes_};
    ASSERT_TRUE(StartProgram());
    Window().show();
    Connect();
    ASSERT_EQ(Window().PortLabel()->text(), QStringLiteral("COM1: OPEN"));
    ASSERT_TRUE(fakes_.boxes.Shown().empty());
    ASSERT_EQ(ports.FailedWrites(), 0);

    radio_.Stop(); // the line is gone: the port answers every write with EIO
    QListWidget* console = Window().ConsoleList();
    console->setFocus();
    console->setCurrentRow(clsIndOp_RigZ640::kChNo);
    QTest::keyClick(console, Qt::Key_Down);
    ASSERT_EQ(console->currentRow(), clsIndOp_RigZ640::kPowerHi);
    QTest::keyClick(console, Qt::Key_Right);

    // The longest the event loop was kept from running while the failure was handled.
    QElapsedTimer gap;
    qint64 longestGap = 0;
    gap.start();
    const auto noted = [&](const std::function<bool()>& condition) {
        return [&, condition] {
            longestGap = std::max(longestGap, gap.restart());
            return condition();
        };
    };
    ASSERT_TRUE(testsupport::WaitUntil(noted([this] { return !fakes_.boxes.Shown().empty(); })))
        << "no box; failed writes so far: " << ports.FailedWrites();
    EXPECT_EQ(fakes_.boxes.Shown()[0].text, "No answer from transceiver.\r\n\r\nCheck the following:\r\n"
                                            "- The COM port settings.\r\n- Cloning cable connections.\r\n"
                                            "- Transceiver power is ON.");
    EXPECT_EQ(Window().PortLabel()->text(), QStringLiteral("COM1: CLOSE"));
    EXPECT_FALSE(program_->Form().comOpen());
    EXPECT_EQ(Window().Operations().Step(), AdjustStep::kIdle);

    // The heartbeat goes on (50 ms), the port's watch too (5 ms): nothing is tried again. (The
    // watch may find the line hung up before the changed item is written: then nothing is.)
    const int failed = ports.FailedWrites();
    EXPECT_LE(failed, 1);
    QElapsedTimer watched;
    watched.start();
    ASSERT_TRUE(testsupport::WaitUntil(noted([&] { return watched.elapsed() >= 500; })));
    EXPECT_EQ(ports.FailedWrites(), failed) << "writes after the box";
    EXPECT_EQ(fakes_.boxes.Shown().size(), 1u);
    EXPECT_EQ(Window().PortLabel()->text(), QStringLiteral("COM1: CLOSE"));
    EXPECT_LT(longestGap, 1000) << "the window was held up";

    // The radio is back (on a new line): Connect reads it, and a change reaches it.
    sim::SimRadio back;
    std::string error;
    ASSERT_TRUE(back.Start(&error)) << error;
    ::setenv("KLONRA_COM1", back.DevicePath().c_str(), 1);
    Connect();
    EXPECT_EQ(fakes_.boxes.Shown().size(), 1u) << "no box for the new Connect";
    EXPECT_EQ(Window().PortLabel()->text(), QStringLiteral("COM1: OPEN"));
    const int before = back.Stats().adjustCommands;
    console->setFocus();
    console->setCurrentRow(clsIndOp_RigZ640::kPowerHi);
    QTest::keyClick(console, Qt::Key_Right);
    const int power = Window().Operations().Console().Value(clsIndOp_RigZ640::kPowerHi) & 0xFF;
    ASSERT_TRUE(testsupport::WaitUntil([&] { return back.Stats().adjustCommands > before; }));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return back.Image()[79] == power; }));
    program_.reset(); // before its radio goes
}

// Connected, no key pressed: a quiet line changes nothing. Then the radio's end of the line
// closes (the simulator ends): the box comes without a key, once, and the port is closed and
// said so.
TEST_F(frmMainTest, ALineThatHangsUpWhileNothingIsSentIsReportedWithoutAKey)
{
    WriteConst(GoodConst());
    ASSERT_TRUE(StartProgram());
    Window().show();
    Connect();
    QElapsedTimer quiet;
    quiet.start();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return quiet.elapsed() >= 1000; }));
    EXPECT_TRUE(fakes_.boxes.Shown().empty());
    EXPECT_EQ(Window().PortLabel()->text(), QStringLiteral("COM1: OPEN"));

    radio_.Stop();
    ASSERT_TRUE(testsupport::WaitUntil([this] { return !fakes_.boxes.Shown().empty(); }));
    EXPECT_EQ(fakes_.boxes.Shown()[0].text.substr(0, 27), "No answer from transceiver.");
    EXPECT_EQ(Window().PortLabel()->text(), QStringLiteral("COM1: CLOSE"));
    EXPECT_FALSE(program_->Form().comOpen());
    EXPECT_EQ(Window().Operations().Step(), AdjustStep::kIdle);
    QElapsedTimer after;
    after.start();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return after.elapsed() >= 500; }));
    EXPECT_EQ(fakes_.boxes.Shown().size(), 1u);
}

TEST_F(frmMainTest, WithoutConstIniTheProgramEndsAndKeepsTheSettings)
{
    std::ofstream(folder_ + "/KlonraADJ.rs", std::ios::binary) << "[OPTION]\r\nComPort=3\r\nComAutoRelease=2\r\n";
    EXPECT_FALSE(StartProgram());
    ASSERT_EQ(fakes_.boxes.Shown().size(), 1u);
    EXPECT_EQ(fakes_.boxes.Shown()[0].text, "Cannot read 'Const.ini'.");
    EXPECT_EQ(ReadAll(folder_ + "/KlonraADJ.rs"), "[OPTION]\r\nComPort=3\r\nComAutoRelease=2\r\n");

    WriteConst("Klonra ADJ Rev.1.0\r\n1\r\n2\r\n"); // too short
    fakes_.boxes.ClearShown();
    EXPECT_FALSE(StartProgram());
    EXPECT_EQ(fakes_.boxes.Shown().size(), 1u);
}

TEST_F(frmMainTest, StoredSettingsThatMakeNoSenseFallBackToTheirDefaults)
{
    WriteConst(GoodConst());
    struct Case {
        const char* file;
        int port;
        int release;
    } cases[] = {
        {"[OPTION]\r\nComPort=2\r\nComAutoRelease=3\r\n", 2, 3},
        {"[OPTION]\r\nComPort=abc\r\nComAutoRelease=3\r\n", 1, 3},
        {"[OPTION]\r\nComPort=99\r\nComAutoRelease=x\r\n", 1, 0},
        {"[OPTION]\r\nComPort=4\r\nComAutoRelease=40\r\n", 4, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::ofstream(folder_ + "/KlonraADJ.rs", std::ios::binary) << c.file;
        ASSERT_TRUE(StartProgram());
        EXPECT_EQ(Window().ComPortNo(), c.port);
        EXPECT_EQ(Window().ComAutoRelease(), c.release);
        EXPECT_EQ(Window().Sequence().comHoldReload(), c.release * 1000);
        program_->Shutdown();
    }
    EXPECT_EQ(ReadAll(folder_ + "/KlonraADJ.rs"), "[OPTION]\r\nComPort=4\r\nComAutoRelease=40\r\n");

    // A hold time far beyond the menu's: no overflow, and it is not saved back as another value.
    std::ofstream(folder_ + "/KlonraADJ.rs", std::ios::binary) << "[OPTION]\r\nComPort=1\r\nComAutoRelease=3000000\r\n";
    ASSERT_TRUE(StartProgram());
    EXPECT_EQ(Window().Sequence().comHoldReload(), 2147483000);
    program_->Shutdown();
    EXPECT_EQ(ReadAll(folder_ + "/KlonraADJ.rs"), "[OPTION]\r\nComPort=1\r\nComAutoRelease=32767\r\n");
}

TEST_F(frmMainTest, MenusSetThePortAndTheHoldTime)
{
    WriteConst(GoodConst());
    ASSERT_TRUE(StartProgram());
    Window().ReleaseAction(3)->trigger();
    Window().PortAction(2)->trigger();
    Window().task();
    EXPECT_EQ(Window().Sequence().comHoldReload(), 3000);
    EXPECT_TRUE(Window().ReleaseAction(3)->isChecked());
    EXPECT_FALSE(Window().ReleaseAction(0)->isChecked());
    EXPECT_EQ(Window().PortLabel()->text(), QStringLiteral("COM2: CLOSE"));
    EXPECT_TRUE(Window().PortAction(2)->isChecked());
}

// A look at the window without the radio: the program's timers run on the manual clock, so
// its heartbeat cannot lay the window out anew (the console's frame hidden while there is no
// connection) between the test's steps on a busy machine.
class frmMainStillTest : public frmMainTest {
protected:
    frmMainStillTest() : frmMainTest({.fakeSerial = false, .manualTime = true}) {}
};

// The arrow keys on the console change the radio at once: a ring in the selection colour
// shows while the list has the keyboard focus, and goes with it.
TEST_F(frmMainStillTest, TheConsoleShowsWhenItHasTheKeyboardFocus)
{
    WriteConst(GoodConst());
    ASSERT_TRUE(StartProgram());
    Window().show();
    QApplication::setActiveWindow(&Window());
    ASSERT_TRUE(testsupport::WaitUntil([this] { return Window().isActiveWindow(); }));
    Window().SetFrameVisible(0, false); // as after Connect
    Window().SetFrameVisible(1, true);
    QListWidget* console = Window().ConsoleList();
    // Just outside the list's own frame, halfway down its left edge.
    auto beside = [&] {
        const QImage picture = Window().grab().toImage();
        const QPoint at = console->mapTo(&Window(), QPoint(-1, console->height() / 2));
        return picture.pixelColor(at * picture.devicePixelRatio());
    };
    for (const testsupport::NamedPalette& desktop : testsupport::DesktopPalettes()) {
        SCOPED_TRACE(desktop.name);
        testsupport::ApplicationPalette palette(desktop.palette);
        const QColor highlight = desktop.palette.color(QPalette::Active, QPalette::Highlight);
        ASSERT_TRUE(testsupport::WaitForPalette(Window()));
        console->setFocus();
        ASSERT_TRUE(testsupport::WaitUntil([&] { return console->hasFocus(); }));
        EXPECT_EQ(beside(), highlight) << "the ring shows";
        Window().Button(0)->setFocus();
        ASSERT_TRUE(testsupport::WaitUntil([&] { return !console->hasFocus(); }));
        EXPECT_NE(beside(), highlight) << "and goes with the focus";
    }
}

// Made as small as it goes, the window keeps the port label clear of Connect, the buttons
// apart and a few console lines in view; the closed port's grey reads on either desktop.
TEST_F(frmMainTest, AtItsSmallestTheControlsKeepApartAndThePortLabelReads)
{
    WriteConst(GoodConst());
    ASSERT_TRUE(StartProgram());
    Window().set_ComPortNo(10); // the longest label a settings file can give
    Window().task();
    ASSERT_EQ(Window().PortLabel()->text(), QStringLiteral("COM10: CLOSE"));
    Window().show();
    Window().resize(1, 1);
    Window().SetFrameVisible(0, false);
    Window().SetFrameVisible(1, true);
    QWidget* central = Window().centralWidget();
    ASSERT_EQ(central->size(), central->minimumSize()) << "the window shrinks below its controls";
    const QRect label = Window().PortLabel()->geometry();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QRect button = Window().Button(i)->geometry();
        EXPECT_FALSE(label.intersects(button)) << "the label runs into a button";
        EXPECT_TRUE(central->rect().contains(button));
        if (i > 0) {
            EXPECT_FALSE(Window().Button(i - 1)->geometry().intersects(button));
        }
    }
    QListWidget* console = Window().ConsoleList();
    EXPECT_GE(console->viewport()->height(), 5 * console->sizeHintForRow(0)) << "five console lines";
    EXPECT_LE(console->mapTo(central, QPoint(0, console->height())).y(), central->height());

    for (const testsupport::NamedPalette& desktop : testsupport::DesktopPalettes()) {
        SCOPED_TRACE(desktop.name);
        testsupport::ApplicationPalette palette(desktop.palette);
        ASSERT_TRUE(testsupport::WaitForPalette(Window()));
        Window().task();
        const QColor grey = Window().PortLabel()->palette().color(QPalette::WindowText);
        EXPECT_GE(testsupport::ContrastRatio(grey, central->palette().color(QPalette::Window)), 4.5);
        EXPECT_NE(grey, desktop.palette.color(QPalette::ButtonText)) << "still grey, as a closed port is";
    }
}

TEST(frmMain, WindowHeights)
{
    EXPECT_EQ(frmMain::WindowHeightFor(11000), 8500); // 90 % would be 9900
    EXPECT_EQ(frmMain::WindowHeightFor(6000), 6600);
    EXPECT_EQ(frmMain::WindowHeightFor(9000), 8100);
}

using SingleInstanceTest = testsupport::FakePlatformTest;

TEST_F(SingleInstanceTest, ASecondInstanceIsRefusedWithItsMessage)
{
    // A folder of its own: a KlonraADJ running for real must not get in the way.
    QTemporaryDir runtime;
    ::setenv("XDG_RUNTIME_DIR", runtime.path().toStdString().c_str(), 1);
    platform::SingleInstance first(AdjustProgram::kMutexName);
    EXPECT_FALSE(AdjustProgram::RefuseSecondInstance(first));
    // The program started while that one runs ends after its message.
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(runtime.path().toStdString()); // no Const.ini here
    EXPECT_EQ(Main(), 0);
    std::filesystem::current_path(saved);
    const auto& boxes = fakes_.boxes;
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text,
              "Cannot execute Klonra ADJ Rev.1.0 repeatedly.\r\nKlonra ADJ Rev.1.0 is already executing.");
    EXPECT_EQ(boxes.Shown()[0].caption, "Klonra ADJ Rev.1.0");

    // A lock file planted as a link elsewhere is not followed, and not taken for an instance.
    const std::string planted = platform::SingleInstance::LockPath("Klonra planted test");
    std::filesystem::create_symlink(runtime.path().toStdString() + "/elsewhere", planted);
    platform::SingleInstance third("Klonra planted test");
    EXPECT_TRUE(third.IsFirst());
    EXPECT_FALSE(std::filesystem::exists(runtime.path().toStdString() + "/elsewhere"));
    ::unsetenv("XDG_RUNTIME_DIR");
}

} // namespace
