#pragma once
// The stall benchmark of the unit programmers (klonra-xu48-stall-bench, klonra-xu42-stall-bench;
// one program each, as each program has its own Main): the longest time the GUI thread is away
// from its event loop during each clone exchange, started from the program's real main window
// (offscreen) against the simulated unit on a pseudo-terminal. A 1 ms timer notes when it
// fires; the largest gap between two firings is the longest stall, the progress window's modal
// loop included. Boxes are answered at once (OK), so they stall nothing.
//
// A pseudo-terminal takes written bytes at once and reports an empty output queue; the
// "paced" rows put the line-speed port of the benchmarks in between, whose output queue
// empties at the line speed as a UART's does, so waiting for the abort burst or the end frame
// to leave shows as it would on a serial port (the XU-42 programmer also at 1200 baud).
#include "bench/PacedSerialPort.h"
#include "bench/RunUntil.h"
#include "bench/StallMeter.h"
#include "platform/MessageBoxService.h"
#include "tests/sim/SimUnit.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace unitstall {

enum class Line { Pty, Paced, NoPort };

struct Phase {
    const char* name;
    const char* kind; // "Read" or "Write"
    std::optional<sim::SimUnitFault> fault;
    Line line = Line::Pty;
    int baud = 9600;
};

inline constexpr Phase kPhases[] = {
    {"read", "Read", std::nullopt},
    {"write", "Write", std::nullopt},
    {"unit gone mid-write", "Write", sim::SimUnitFault::PortGone},
    {"silent unit", "Read", sim::SimUnitFault::Silence},
    {"absent unit", "Read", sim::SimUnitFault::Absent},
    {"chatter", "Read", sim::SimUnitFault::Chatter},
    {"port cannot be opened", "Read", std::nullopt, Line::NoPort},
    {"read, paced", "Read", std::nullopt, Line::Paced},
    {"silent unit, paced", "Read", sim::SimUnitFault::Silence, Line::Paced},
    {"read, paced 1200", "Read", std::nullopt, Line::Paced, 1200},
    {"silent unit, paced 1200", "Read", sim::SimUnitFault::Silence, Line::Paced, 1200},
};

} // namespace unitstall

class UnitStallBench {
public:
    // What the bench needs of a program: its clone command for "Read" and "Write", and the
    // line speed of the next exchange (null: the program runs at 9600 only).
    struct Program {
        const char* name;
        sim::SimUnitModel model;
        std::function<QAction*(const std::string& kind)> command;
        std::function<void(int baud)> setBaud;
    };

    UnitStallBench(int& argc, char** argv) : app_(Prepare(argc), argv)
    {
        QDir::setCurrent(folder_.path());
        platform::SetMessageBoxService(&boxes_);
    }
    ~UnitStallBench()
    {
        platform::SetSerialPortFactory(nullptr);
        platform::SetMessageBoxService(nullptr);
    }
    UnitStallBench(const UnitStallBench&) = delete;
    UnitStallBench& operator=(const UnitStallBench&) = delete;

    // The folder the program runs in (its settings and data files).
    std::string Folder() const { return folder_.path().toStdString(); }

    // Runs every exchange and prints a line each; 0 when all of them finished.
    int Run(const Program& program)
    {
        std::printf("%-11s %-24s %11s %9s  %s\n", "program", "exchange", "longest ms", "took ms", "box");
        bool finished = true;
        for (const unitstall::Phase& phase : unitstall::kPhases) {
            if (phase.baud != 9600 && !program.setBaud)
                continue;
            std::unique_ptr<sim::SimUnit> unit;
            if (phase.line == unitstall::Line::NoPort) {
                qputenv("KLONRA_COM1", QByteArray("/nonexistent/klonra-unit-port"));
            } else {
                sim::SimUnitOptions options;
                options.model = program.model;
                if (phase.fault)
                    options.faults.insert(*phase.fault);
                unit = std::make_unique<sim::SimUnit>(options);
                std::string error;
                if (!unit->Start(&error)) {
                    std::fprintf(stderr, "cannot start the simulated unit: %s\n", error.c_str());
                    return 1;
                }
                qputenv("KLONRA_COM1", QByteArray::fromStdString(unit->DevicePath()));
            }
            platform::SetSerialPortFactory(phase.line == unitstall::Line::Paced ? &paced_ : nullptr);
            if (program.setBaud)
                program.setBaud(phase.baud);
            boxes_.last.clear();

            bool done = false;
            QAction* command = program.command(phase.kind);
            QTimer::singleShot(0, [&] {
                command->trigger(); // returns once the exchange has finished
                done = true;
            });
            QElapsedTimer took;
            took.start();
            meter_.Take();
            const bool ended = RunUntil([&] { return done; }, 60000);
            const qint64 tookMs = took.elapsed();
            // A stall at the very end shows when the meter's timer fires next.
            RunUntil([] { return false; }, 20);
            const qint64 longest = meter_.Take();
            std::printf("%-11s %-24s %11lld %9lld  %s%s\n", program.name, phase.name, static_cast<long long>(longest),
                        static_cast<long long>(tookMs), boxes_.last.empty() ? "-" : boxes_.last.c_str(),
                        ended ? "" : "  (did not finish)");
            std::fflush(stdout);
            finished = finished && ended;
        }
        platform::SetSerialPortFactory(nullptr);
        return finished ? 0 : 1;
    }

private:
    // Before the application starts: windows offscreen, settings and run-time files in the
    // bench's own folder.
    int& Prepare(int& argc)
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("XDG_CONFIG_HOME", (folder_.path() + QStringLiteral("/config")).toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", folder_.path().toLocal8Bit());
        return argc;
    }

    // Answers every question OK and keeps the headline (or the error item) of the last box that
    // only informs.
    class AnsweringBoxes final : public platform::MessageBoxService {
    public:
        using MessageBoxService::Show;
        platform::MessageBoxAnswer Show(const std::string& text, const std::string&, unsigned flags, QWidget*) override
        {
            if ((flags & platform::MB_BUTTONMASK) != platform::MB_OK)
                return platform::IDOK;
            const std::string error = "Error:\r\n\r\n";
            const std::string line = text.starts_with(error) ? text.substr(error.size()) : text;
            last = line.substr(0, line.find('\r'));
            return platform::IDOK;
        }
        std::string last;
    };

    QTemporaryDir folder_; // before the application, which Prepare() readies with it
    QApplication app_;
    AnsweringBoxes boxes_;
    PacedSerialPortFactory paced_;
    StallMeter meter_;
};
