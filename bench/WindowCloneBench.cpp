// Times a full clone read at 38400 baud through Klonra's main window (offscreen) against the
// paced simulated radio, and the same exchanges on the window's clone driver alone, without
// the progress window or the document: the information query at normal speed, then the read
// at high speed, both ends sending at the line speed. The window's read must take no longer
// than the driver's: the progress window is not to slow the link. A 1 ms timer notes the
// longest time the GUI thread stayed away from its event loop meanwhile.
//
// Then each clone command of the window and each way a clone fails, from the menu command to the
// window at rest again, with the longest GUI-thread gap of each: Radio Information, Clone Read
// and Clone Write at 38400 baud, a silent radio, a port that cannot be opened, and a radio that
// goes away in the middle of a read and of a write.
//
//   build-rel/bin/klonra-window-clone-bench [rounds]
#include "bench/Usage.h"
#include "bench/CloneWire.h"
#include "bench/PacedRadio.h"
#include "bench/PacedSerialPort.h"
#include "bench/RunUntil.h"
#include "bench/StallMeter.h"
#include "core/CellIdNames.h"
#include "core/TextFormat.h"
#include "core/cmcCloneDrv.h"
#include "core/datCh.h"
#include "editor/app/ProgramObjects.h"
#include "editor/app/TForm1.h"
#include "editor/sheets/cuiMenu.h"
#include "editor/app/cuiTree.h"
#include "editor/app/indMain.h"
#include "editor/clone/indCloneMan.h"
#include "platform/MessageBoxService.h"
#include "platform/testing/ScriptedMessageBoxService.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace klonra;

namespace {

struct Times {
    double infoMs = 0;     // command to the start of the read
    double readMs = 0;     // the read exchange
    double totalMs = 0;    // command to the document's sheet open again (the window) or the read's end
    qint64 readStall = 0;  // the longest stall of the GUI thread in the read exchange
    qint64 afterStall = 0; // ... after it: taking the image, the sheet opened again
    int code = -1;         // the driver's result; 0 when the window's read replaced the document
    std::string failure;   // the window's: what went wrong, empty when nothing did
};

// The information query and the read on the driver alone, set up as the clone manager sets it.
Times DriverRead(indMain& main, StallMeter& meter)
{
    Times t;
    indCloneMan& manager = main.CloneMan();
    cmcCloneDrv& driver = manager.Driver();
    const std::vector<cmcRange> ranges = main.CloneRanges(CloneRangeKind::Read);
    // Through the manager: its link command carries the model code too, and before the window's
    // first command it has none.
    manager.SetIds(indMain::kModelCode, 0);
    driver.SetImageSize(indMain::kImageSize);
    bool done = false;
    QElapsedTimer clock;
    clock.start();
    manager.SetupLink(false);
    driver.StartInfo(
        [&](void*, dst_CDrv_Result* info) {
            t.infoMs = clock.nsecsElapsed() / 1e6;
            if (info->result != dst_CDrv_Result::kOk) {
                t.code = info->result;
                done = true;
                return;
            }
            // Out of the completion, as the clone manager starts its read.
            QTimer::singleShot(0, [&] {
                t.infoMs = clock.nsecsElapsed() / 1e6;
                meter.Take();
                manager.SetupLink(true);
                driver.StartRead(
                    ranges,
                    [&](void*, dst_CDrv_Result* read) {
                        t.code = read->result;
                        done = true;
                    },
                    nullptr);
            });
        },
        nullptr);
    RunUntil([&] { return done; }, 60000);
    t.readStall = meter.Take();
    t.totalMs = clock.nsecsElapsed() / 1e6;
    t.readMs = t.totalMs - t.infoMs;
    return t;
}

// Clone Read from the menu; the read runs while the progress window shows.
Times WindowRead(indMain& main, StallMeter& meter, const platform::ScriptedMessageBoxService& boxes)
{
    Times t;
    const std::size_t boxesBefore = boxes.Shown().size();
    QElapsedTimer clock;
    clock.start();
    main.Menu()->FindItem(CL_Menu_Clone_Read)->trigger();
    RunUntil([&] { return main.CloneMan().ProgressWindow() != nullptr || !main.CloneMan().IsBusy(); }, 10000);
    t.infoMs = clock.nsecsElapsed() / 1e6;
    meter.Take();
    const bool ended = RunUntil([&] { return !main.CloneMan().IsBusy(); }, 60000);
    t.readStall = meter.Take();
    const double readEnd = clock.nsecsElapsed() / 1e6;
    t.readMs = readEnd - t.infoMs;
    const bool reopened = RunUntil([&] { return main.CurrentSheet() != nullptr; }, 10000);
    // The sheet paints at its next turn of the loop.
    QCoreApplication::processEvents();
    t.afterStall = meter.Take();
    t.totalMs = clock.nsecsElapsed() / 1e6;
    t.code = main.IsModified() && main.IsUntitled() ? 0 : 1;
    if (boxes.Shown().size() > boxesBefore) {
        const std::string& text = boxes.Shown().back().text;
        t.failure = "box: " + text.substr(0, text.find('\n'));
    } else if (!ended) {
        t.failure = "the read did not end within 60 s";
    } else if (t.code != 0) {
        t.failure = "no box, but the document is not the radio's image (untitled and modified)";
    } else if (!reopened) {
        t.failure = "the sheet did not open again within 10 s";
    }
    return t;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

qint64 Median(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Lets the window come to rest after a command: its chain of clone operations over, and what
// the chain left queued (the sheet opened again, the information window) done.
void Settle(indMain& main)
{
    RunUntil([&] { return !main.CloneMan().IsBusy(); }, 60000);
    RunUntil([] { return false; }, 300);
    RunUntil([&] { return !main.CloneMan().IsBusy(); }, 60000);
}

// The working image made fit for writing: a channel in use.
void UseChannel(indMain& main)
{
    cmcEeprom& image = main.WorkingEeprom();
    const int kind = main.ModelType() == 1 ? datCh::kKindMchPmr : datCh::kKindMchLmr;
    datCh channel(ImageSpan(image.Data(), static_cast<std::size_t>(image.Size())));
    channel.Load(kind, 5);
    channel.SetInUse(true);
    channel.rxFreq = 151625000;
    channel.txFreq = 151625000;
    channel.Store();
}

// One clone command, or one way for it to fail, from the menu.
struct Path {
    const char* name;
    int command;
    std::function<void()> before;             // sets the stage
    std::function<void()> during;             // on every turn of the loop while it runs
    std::function<void()> after;              // puts the radio and the settings back
    std::function<std::string()> expectedBox; // first line of the last box; empty: no error box
};

// Runs the command and waits for the window to be at rest again; the longest gap of the GUI
// thread from the command to then.
qint64 RunPath(indMain& main, StallMeter& meter, const Path& path)
{
    if (path.before)
        path.before();
    meter.Take();
    main.Menu()->FindItem(path.command)->trigger();
    RunUntil(
        [&] {
            if (path.during)
                path.during();
            return !main.CloneMan().IsBusy();
        },
        60000);
    Settle(main);
    const qint64 longest = meter.Take();
    // The information window, when the command opened one.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog != nullptr && dialog->isVisible())
            dialog->close();
    }
    RunUntil([] { return false; }, 50);
    if (path.after)
        path.after();
    return longest;
}

} // namespace

int main(int argc, char** argv)
{
    if (PrintedUsage(argc, argv, "klonra-window-clone-bench [rounds=3]  (the clone commands through Klonra's window)"))
        return 0;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    qputenv("XDG_CONFIG_HOME", (folder.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", folder.path().toLocal8Bit());
    platform::ScriptedMessageBoxService boxes;
    platform::SetMessageBoxService(&boxes);

    std::unique_ptr<sim::SimRadio> radio = StartPacedRadio();
    if (!radio)
        return 1;
    PacedSerialPortFactory ports;
    platform::SetSerialPortFactory(&ports);

    ProgramObjects objects(1024, 768);
    objects.settings.ComPort = 1;
    objects.settings.ComSpeedHigh = 1;
    int failures = 0;
    {
        indMain main(objects.context);
        objects.InstallWorkspace(&main);
        {
            TForm1 form(main, objects.settings);
            RunUntil([&] { return main.CurrentSheet() != nullptr && !main.Tree()->ChangePending(); }, 10000);
            StallMeter meter;
            std::vector<double> driverRead;
            std::vector<double> windowRead;
            std::vector<double> windowTotal;
            qint64 driverStall = 0;
            qint64 windowStall = 0;
            qint64 afterStall = 0;
            // After a read the radio's line goes back to normal speed once the read has left;
            // the next command waits for that, as a technician's next click would.
            auto rest = [&] { RunUntil([&] { return false; }, 300); };
            auto head = [&](int code) { return objects.textTable.GetLine("GI_Mess_CloneErr_Head", code); };
            std::vector<std::string> failed; // printed under the figures
            for (int round = 0; round < rounds; ++round) {
                const Times d = DriverRead(main, meter);
                driverStall = std::max(driverStall, d.readStall);
                rest();
                const Times w = WindowRead(main, meter, boxes);
                windowStall = std::max(windowStall, w.readStall);
                afterStall = std::max(afterStall, w.afterStall);
                rest();
                if (d.code != 0) {
                    ++failures;
                    failed.push_back("round " + std::to_string(round + 1) + ", driver alone: " +
                                     (d.code < 0 ? std::string("the read did not end within 60 s")
                                                 : "code " + std::to_string(d.code) + ", " + head(d.code)));
                }
                if (!w.failure.empty()) {
                    ++failures;
                    failed.push_back("round " + std::to_string(round + 1) + ", through the window: " + w.failure);
                }
                driverRead.push_back(d.readMs);
                windowRead.push_back(w.readMs);
                windowTotal.push_back(w.totalMs);
                main.MarkSaved(); // the next read asks nothing
            }
            const double wire = CloneWireMs(true, false, 38400);
            std::printf("full clone read at 38400 baud, paced radio, %d rounds (median)\n", rounds);
            std::printf("  wire time of the read:                 %8.0f ms\n", wire);
            std::printf("  driver alone, the read:                %8.0f ms  ratio %.3f  longest stall %lld ms\n",
                        Median(driverRead), Median(driverRead) / wire, static_cast<long long>(driverStall));
            std::printf("  through the window, the read:          %8.0f ms  ratio %.3f  longest stall %lld ms\n",
                        Median(windowRead), Median(windowRead) / wire, static_cast<long long>(windowStall));
            std::printf("  through the window, command to sheet:  %8.0f ms  longest stall after the read %lld ms\n",
                        Median(windowTotal), static_cast<long long>(afterStall));
            for (const std::string& failure : failed)
                std::printf("  FAILED %s\n", failure.c_str());

            // A radio that went away is replaced by a fresh one, on a new pseudo-terminal.
            std::thread stopping;
            auto freshRadio = [&] {
                if (stopping.joinable())
                    stopping.join();
                radio.reset();
                radio = StartPacedRadio();
                if (!radio)
                    std::exit(1);
            };
            auto confirmWrite = [&] {
                UseChannel(main);
                boxes.QueueAnswer(platform::IDOK);
            };
            const Path paths[] = {
                {"Radio Information", CL_Menu_Clone_Info, {}, {}, {}, [] { return std::string(); }},
                {"Clone Read", CL_Menu_Clone_Read, [&] { main.MarkSaved(); }, {}, {}, [] { return std::string(); }},
                {"Clone Write",
                 CL_Menu_Clone_Write,
                 confirmWrite,
                 {},
                 {},
                 [&] { return objects.textTable.GetLine("GI_Mess_CloneWrite_Succeeded", 0); }},
                {"silent radio (read)",
                 CL_Menu_Clone_Read,
                 [&] {
                     main.MarkSaved();
                     radio->SetFault(sim::SimFault::Silence);
                 },
                 {},
                 [&] { radio->ClearFaults(); },
                 [&] { return head(dst_CDrv_Result::kTimeOut); }},
                {"port that cannot be opened (read)",
                 CL_Menu_Clone_Read,
                 [&] {
                     main.MarkSaved();
                     qputenv("KLONRA_COM1", "/dev/klonra-no-such-port");
                 },
                 {},
                 [&] { qputenv("KLONRA_COM1", QByteArray::fromStdString(radio->DevicePath())); },
                 [&] { return FormatText(head(dst_CDrv_Result::kPort), {std::int64_t{1}}); }},
                {"radio gone in the middle of a read", CL_Menu_Clone_Read, [&] { main.MarkSaved(); },
                 [&] {
                     // Pulled off another thread: the bench's own wait for the radio is no gap of Klonra's.
                     if (!stopping.joinable() && main.CloneMan().ProgressWindow() != nullptr &&
                         main.CloneMan().Driver().DataBytesDone() >= 2048)
                         stopping = std::thread([&] { radio->Stop(); });
                 },
                 freshRadio, [&] { return head(dst_CDrv_Result::kTimeOut); }},
                {"radio gone in the middle of a write",
                 CL_Menu_Clone_Write,
                 [&] {
                     confirmWrite();
                     radio->SetFault(sim::SimFault::PortGone);
                 },
                 {},
                 freshRadio,
                 [&] { return head(dst_CDrv_Result::kSerialWrite); }},
            };
            std::printf("\nlongest GUI-thread gap from the menu command to the window at rest, %d rounds\n", rounds);
            for (const Path& path : paths) {
                std::vector<qint64> gaps;
                std::string outcome = "as expected";
                for (int round = 0; round < rounds; ++round) {
                    boxes.ClearShown();
                    gaps.push_back(RunPath(main, meter, path));
                    const std::string expected = path.expectedBox();
                    const std::string shown = boxes.Shown().empty() ? std::string() : boxes.Shown().back().text;
                    const std::string first = shown.substr(0, shown.find('\n'));
                    if (first != expected) {
                        ++failures;
                        outcome = "UNEXPECTED: " + (first.empty() ? std::string("no box") : first);
                    }
                    rest();
                }
                std::printf("  %-36s longest %4lld ms  median %4lld ms  %s\n", path.name,
                            static_cast<long long>(*std::max_element(gaps.begin(), gaps.end())),
                            static_cast<long long>(Median(gaps)), outcome.c_str());
            }
            boxes.ClearShown();
            if (stopping.joinable())
                stopping.join();
        }
        objects.InstallWorkspace(nullptr);
    }
    for (const platform::MessageBoxRecord& box : boxes.Shown())
        std::printf("box: %s\n", box.text.c_str());
    platform::SetSerialPortFactory(nullptr);
    return failures == 0 && boxes.Shown().empty() ? 0 : 1;
}
