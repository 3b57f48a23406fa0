// Measures the longest time the adjust utility's GUI thread is away from its event loop while
// it connects to the paced simulated radio, changes channel, reloads the converters and shows
// the parameter text: a 1 ms timer notes when it fires, and the largest gap between two
// firings is the longest stall. The window is the real one, shown offscreen.
//
//   build/bin/klonra-adjust-stall-bench
#include "bench/Usage.h"
#include "adjust/start.h"
#include "bench/PacedRadio.h"
#include "bench/PacedSerialPort.h"
#include "bench/RunUntil.h"
#include "bench/StallMeter.h"
#include "platform/MessageBoxService.h"
#include "platform/testing/ScriptedMessageBoxService.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace adj;

// Sends a press and its release directly to the widget. sendEvent returns after delivery and does
// not take ownership, so both events can live on the stack.
void Key(QWidget* target, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
}

} // namespace

int main(int argc, char** argv)
{
    if (PrintedUsage(argc, argv, "klonra-adjust-stall-bench  (KlonraADJ's longest GUI stalls)"))
        return 0;
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    qputenv("XDG_CONFIG_HOME", (folder.path() + QStringLiteral("/config")).toLocal8Bit());
    QFile::copy(QStringLiteral(KLONRA_ADJUST_DATA "/Const.ini"), folder.path() + QStringLiteral("/Const.ini"));
    // Messages are recorded here for the end of the run, where a single one makes the exit code 1.
    platform::ScriptedMessageBoxService boxes;
    platform::SetMessageBoxService(&boxes);

    const std::unique_ptr<sim::SimRadio> radio = StartPacedRadio();
    if (!radio)
        return 1;
    PacedSerialPortFactory ports;
    platform::SetSerialPortFactory(&ports);

    AdjustProgram program;
    // Has to precede Start, which loads the settings from this profile; Shutdown saves to it as
    // well, so both stay in the temporary folder.
    program.Form().profMain.Path = folder.path().toStdString() + "/";
    if (!program.Start())
        return 1;
    frmMain& window = program.Window();
    window.show();
    StallMeter meter;
    // Idle means that no console entry is still marked as changed and no sequence operation is
    // running. Three of the phases need this besides their own sign of progress.
    auto idle = [&] {
        for (int i = 0; i < window.Operations().Console().ListCount(); ++i) {
            if (window.Operations().Console().flgChanged(i))
                return false;
        }
        return !window.Sequence().OpRunning();
    };

    struct Phase {
        const char* name;
        std::function<void()> act;
        std::function<bool()> done;
    };
    // Each counter is noted by a phase's action and compared by its end condition. They are
    // captured by reference, so they must outlive the phases.
    int reads = 0;
    int commands = 0;
    const Phase phases[] = {
        {"connect", [&] { window.Button(0)->click(); },
         [&] { return window.Operations().Step() >= AdjustStep::kTakeReload && idle(); }},
        {"channel change",
         [&] {
             // Noted before the key is sent, so that only commands caused by the change can end
             // the phase.
             commands = radio->Stats().adjustCommands;
             window.ConsoleList()->setFocus();
             window.ConsoleList()->setCurrentRow(0);
             Key(window.ConsoleList(), Qt::Key_Right);
         },
         [&] { return radio->Stats().adjustCommands > commands && idle(); }},
        {"reload (F5)",
         [&] {
             reads = radio->Stats().converterReads;
             window.Button(1)->click();
         },
         [&] { return radio->Stats().converterReads >= reads + 12 && idle(); }},
        {"disp para", [&] { window.Button(2)->click(); },
         [&] { return !window.DispPara()->toPlainText().isEmpty() && window.DispPara()->isVisible(); }},
    };

    std::printf("%-16s %14s %10s\n", "phase", "longest ms", "took ms");
    int failures = 0;
    for (const Phase& phase : phases) {
        QElapsedTimer took;
        took.start();
        // The result is dropped on purpose: a gap from before the phase must not count as its
        // stall.
        meter.Take();
        phase.act();
        // A phase that runs out of its 30 seconds counts as a failure, but the following ones
        // still run.
        const bool done = RunUntil(phase.done, 30000);
        std::printf("%-16s %14lld %10lld%s\n", phase.name, static_cast<long long>(meter.Take()),
                    static_cast<long long>(took.elapsed()), done ? "" : "  (did not finish)");
        failures += done ? 0 : 1;
    }
    for (const platform::MessageBoxRecord& box : boxes.Shown())
        std::printf("box: %s\n", box.text.c_str());
    // Shutdown closes the port while its factory is still installed; the later call from the
    // destructor returns at once.
    program.Shutdown();
    platform::SetSerialPortFactory(nullptr);
    return failures == 0 && boxes.Shown().empty() ? 0 : 1;
}
