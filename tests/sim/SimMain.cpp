// klonra-sim: runs a simulated device on a pseudo-terminal until SIGINT or SIGTERM, so that a
// person can try a program against it. It prints the device path and the environment line
// that maps COM1 to it.
#include "tests/sim/SimCloneFile.h"
#include "tests/sim/SimFault.h"
#include "tests/sim/SimRadio.h"

#include <csignal>
#include <cstdio>
#include <iostream>
#include <pthread.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kUsageError = 2;
constexpr int kStartError = 1;

void PrintUsage(std::ostream& out)
{
    out << "usage: klonra-sim radio [--image FILE] [--pace] [--emulate-speed] [--listen 9600|38400]\n"
           "                        [--fault NAME]...\n"
           "  --image FILE     start with the memory image of a clone file\n"
           "  --pace           send at the line speed (10 bit times per byte)\n"
           "  --emulate-speed  ignore bytes the program sends at another speed than the radio's\n"
           "  --listen BAUD    line speed before any speed command (default 9600)\n"
           "  --fault NAME     misbehave on purpose; NAME is one of:\n";
    for (sim::SimFault fault : sim::AllFaults())
        out << "                     " << sim::FaultName(fault) << '\n';
}

int UsageError(std::string_view what)
{
    std::cerr << "klonra-sim: " << what << '\n';
    PrintUsage(std::cerr);
    return kUsageError;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        PrintUsage(std::cout);
        return 0;
    }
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
            imagePath = args[++i];
        } else if (arg == "--listen" && hasValue) {
            const std::string_view baud = args[++i];
            if (baud != "9600" && baud != "38400")
                return UsageError("the radio listens at 9600 or 38400 baud");
            options.listenBaud = baud == "9600" ? 9600 : 38400;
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
    if (!imagePath.empty() && !sim::LoadCloneFile(imagePath, options.image, error)) {
        std::cerr << "klonra-sim: bad image file: " << error << '\n';
        return kStartError;
    }
    options.log = [](const std::string& line) { std::cerr << "radio: " << line << '\n'; };

    // The signals are taken by sigwait below; blocked before the I/O thread starts, so that
    // thread inherits the mask and never takes them itself.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    sim::SimRadio radio(std::move(options));
    if (!radio.Start(&error)) {
        std::cerr << "klonra-sim: " << error << '\n';
        return kStartError;
    }
    std::cout << radio.DevicePath() << '\n' << "export KLONRA_COM1=" << radio.DevicePath() << std::endl;

    int received = 0;
    sigwait(&signals, &received);
    radio.Stop();
    std::cerr << "klonra-sim: stopped\n";
    return 0;
}
