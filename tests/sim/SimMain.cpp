// klonra-sim: runs a simulated device on a pseudo-terminal until SIGINT or SIGTERM, so that a
// person can try a program against it. It prints the device path and the environment line
// that maps COM1 to it. The radio serves the clone program and the adjust utility alike; the
// option units (xu48, xu42) serve the unit programmers.
#include "tests/sim/SimCloneFile.h"
#include "tests/sim/SimFault.h"
#include "tests/sim/SimRadio.h"
#include "tests/sim/SimUnit.h"

#include <charconv>
#include <csignal>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <optional>
#include <pthread.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Exit statuses: 2 for a command line that cannot be used, 1 for an image file that does not load
// or a device that does not start. A run ended by a signal returns 0.
constexpr int kUsageError = 2;
constexpr int kStartError = 1;

void PrintUsage(std::ostream& out)
{
    out << "usage: klonra-sim xu48|xu42 [--code DIGITS] [--fault NAME]...\n"
           "An option unit for the unit programmers.\n"
           "  --code DIGITS       the unit's five-digit access code (default 70958)\n"
           "  --fault NAME        misbehave on purpose; NAME is one of:\n";
    for (sim::SimUnitFault fault : sim::AllUnitFaults())
        out << "    " << std::left << std::setw(17) << sim::UnitFaultName(fault) << sim::UnitFaultSummary(fault)
            << '\n';
    out << "\n"
           "usage: klonra-sim radio [--image FILE] [--pace] [--emulate-speed] [--listen 9600|38400]\n"
           "                        [--value2 HEX] [--no-return] [--converter CH=VALUE]...\n"
           "                        [--drop-reads N] [--read-time MS] [--fault NAME]...\n"
           "One radio for the clone program and the adjust utility.\n"
           "  --image FILE        start with the memory image of a clone file\n"
           "  --pace              send at the line speed (10 bit times per byte)\n"
           "  --emulate-speed     ignore bytes the program sends at another speed than the radio's\n"
           "  --listen BAUD       line speed before any speed command (default 9600)\n"
           "  --value2 HEX        value 2 of the E1 reply, the sub-model: 4 decimal digits (default 0100)\n"
           "  --no-return         stay at the read's speed after a clone read (default: back to 9600)\n"
           "  --converter CH=VAL  converter channel CH reads VAL (0..255; decimal, or hex after 0x);\n"
           "                      defaults: 0 VIN 176, 3 TEMPS 173, 4 LVIN 96, 5 SD 48, 11..18 110..180\n"
           "  --drop-reads N      converter reads the drop-reads fault leaves unanswered (default 2)\n"
           "  --read-time MS      how long the slow-reads fault works on each converter read (default 2500)\n"
           "  --fault NAME        misbehave on purpose; NAME is one of:\n";
    // Names are padded to 17 columns; the longest, such as bad-info-length, have 15 characters, so
    // two spaces remain before the summary. The list comes from the table that FaultFromName()
    // searches, so each name shown here is accepted by --fault.
    for (sim::SimFault fault : sim::AllFaults())
        out << "    " << std::left << std::setw(17) << sim::FaultName(fault) << sim::FaultSummary(fault) << '\n';
}

// A number of 0..`max`, decimal or hex after "0x".
std::optional<int> ParseNumber(std::string_view text, int max)
{
    int base = 10;
    // A bare "0x" stays decimal and is refused further down, because parsing stops at the x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    int value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // from_chars stops at the first character that does not fit, so `end` must have reached the
    // end of the text: "12a" is refused although 12 was read. Empty text and numbers too large for
    // an int come back as an error. A minus sign is accepted by from_chars, hence the test for
    // negative values.
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > max)
        return std::nullopt;
    return value;
}

// Returns the exit status, so that a caller can report and leave in one statement. The usage text
// goes to stderr here, which keeps stdout for the device lines.
int UsageError(std::string_view what)
{
    std::cerr << "klonra-sim: " << what << '\n';
    PrintUsage(std::cerr);
    return kUsageError;
}

// Blocks SIGINT and SIGTERM, so that they are taken by WaitForSignal only. Called before a
// device's I/O thread starts: the thread inherits the mask and never takes them itself.
sigset_t BlockSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

// std::endl flushes. The program blocks in sigwait next, and a script that reads stdout through a
// pipe would otherwise see nothing until the end.
void PrintDevice(const std::string& path)
{
    std::cout << path << '\n' << "export KLONRA_COM1=" << path << std::endl;
}

// sigwait takes the signal without running a handler or killing the process, so the caller can go
// on to stop the device. Both signals must already be blocked in this thread, which BlockSignals()
// does; either one ends the wait alike.
void WaitForSignal(const sigset_t& signals)
{
    int received = 0;
    sigwait(&signals, &received);
}

// Runs an option unit from its command line to the closing signal and returns the exit status.
// args[0] is the unit's name, already turned into `model`, so parsing starts at index 1.
int RunUnit(sim::SimUnitModel model, const std::vector<std::string_view>& args)
{
    sim::SimUnitOptions options;
    options.model = model;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // An option that ends the command line without its value matches no branch and is reported
        // as an unknown argument.
        const bool hasValue = i + 1 < args.size();
        if (arg == "--code" && hasValue) {
            options.accessCode = args[++i];
        } else if (arg == "--fault" && hasValue) {
            // ++i steps over the value, so args[i] in the message below is the fault's name and
            // the next turn starts at the next option.
            const auto fault = sim::UnitFaultFromName(args[++i]);
            if (!fault)
                return UsageError("unknown fault " + std::string(args[i]));
            options.faults.insert(*fault);
        } else {
            return UsageError("unknown argument " + std::string(arg));
        }
    }
    options.log = [](const std::string& line) { std::cerr << "unit: " << line << '\n'; };

    // A Ctrl-C that arrives while the unit starts stays pending from here on, and WaitForSignal()
    // takes it afterwards.
    const sigset_t signals = BlockSignals();
    sim::SimUnit unit(std::move(options));
    std::string error;
    if (!unit.Start(&error)) {
        std::cerr << "klonra-sim: " << error << '\n';
        return kStartError;
    }
    PrintDevice(unit.DevicePath());
    WaitForSignal(signals);
    unit.Stop();
    std::cerr << "klonra-sim: stopped\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The views point into argv, which lasts as long as the process, so no copies are needed.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    // Help is recognised only as the sole argument; "radio --help" counts as an unknown argument
    // and ends with status 2.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        PrintUsage(std::cout);
        return 0;
    }
    if (!args.empty() && (args[0] == "xu48" || args[0] == "xu42"))
        return RunUnit(args[0] == "xu48" ? sim::SimUnitModel::Xu48 : sim::SimUnitModel::Xu42, args);
    if (args.empty() || args[0] != "radio")
        return UsageError(args.empty() ? "which device?" : "unknown device " + std::string(args[0]));

    sim::SimRadioOptions options;
    std::string imagePath;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--pace") {
            options.pace = true;
        } else if (arg == "--emulate-speed") {
            options.emulateSpeed = true;
        } else if (arg == "--image" && hasValue) {
            // The file is read after the loop, so a mistake later on the command line is reported
            // first.
            imagePath = args[++i];
        } else if (arg == "--listen" && hasValue) {
            const std::string_view baud = args[++i];
            if (baud != "9600" && baud != "38400")
                return UsageError("the radio listens at 9600 or 38400 baud");
            options.listenBaud = baud == "9600" ? 9600 : 38400;
        } else if (arg == "--value2" && hasValue) {
            const std::string_view text = args[++i];
            // The added "0x" makes ParseNumber read hex: "0100" becomes 0x0100, or 256. The length
            // test refuses "100", and "0x01" fails because a second prefix is not a hex number.
            const auto value = text.size() == 4 ? ParseNumber("0x" + std::string(text), 0xFFFF) : std::nullopt;
            if (!value)
                return UsageError("value 2 is 4 hex digits, such as 0100");
            options.value2 = static_cast<std::uint16_t>(*value);
        } else if (arg == "--no-return") {
            options.returnAfterRead = false;
        } else if (arg == "--converter" && hasValue) {
            const std::string_view text = args[++i];
            const std::size_t equals = text.find('=');
            const auto channel =
                equals == std::string_view::npos ? std::nullopt : ParseNumber(text.substr(0, equals), 255);
            // The text behind '=' is cut out only once a channel was parsed, so `equals` is a real
            // position here. "3=173" sets channel 3 to 173; a missing '=', an empty side or a
            // number above 255 all end in the one message below.
            const auto value = channel ? ParseNumber(text.substr(equals + 1), 255) : std::nullopt;
            if (!value)
                return UsageError("a converter is CH=VALUE, both 0..255");
            // Both numbers were limited to 255, so the casts lose nothing. A channel given twice
            // keeps the later value.
            options.converters[static_cast<std::uint8_t>(*channel)] = static_cast<std::uint8_t>(*value);
        } else if (arg == "--drop-reads" && hasValue) {
            const auto count = ParseNumber(args[++i], 1000000);
            if (!count)
                return UsageError("--drop-reads takes a count");
            options.droppedReads = *count;
        } else if (arg == "--read-time" && hasValue) {
            const auto ms = ParseNumber(args[++i], 1000000);
            if (!ms)
                return UsageError("--read-time takes milliseconds");
            options.readTimeMs = *ms;
        } else if (arg == "--fault" && hasValue) {
            const auto fault = sim::FaultFromName(args[++i]);
            if (!fault)
                return UsageError("unknown fault " + std::string(args[i]));
            options.faults.insert(*fault);
        } else {
            return UsageError("unknown argument " + std::string(arg));
        }
    }

    std::string error;
    // Without --image nothing is loaded and options.image keeps its initial content. A file that
    // fails ends the program before a device exists.
    if (!imagePath.empty() && !sim::LoadCloneFile(imagePath, options.image, error)) {
        std::cerr << "klonra-sim: bad image file: " << error << '\n';
        return kStartError;
    }
    // Log lines go to stderr, so that stdout carries just the path and the export line for a
    // script to read.
    options.log = [](const std::string& line) { std::cerr << "radio: " << line << '\n'; };

    const sigset_t signals = BlockSignals();
    // The options are moved into the radio, so every setting must be in place before this line.
    sim::SimRadio radio(std::move(options));
    if (!radio.Start(&error)) {
        std::cerr << "klonra-sim: " << error << '\n';
        return kStartError;
    }
    PrintDevice(radio.DevicePath());
    WaitForSignal(signals);
    radio.Stop();
    std::cerr << "klonra-sim: stopped\n";
    return 0;
}
