// Times a full clone read and a full clone write through the clone driver against the
// simulated radio, both ends sending at the line speed, at 9600 and 38400 baud, and compares
// each with the wire time of the bytes exchanged (10 bits per byte at the line speed).
//
//   build/bin/klonra-clone-bench [9600|38400]...
#include "bench/Usage.h"
#include "core/cmcCloneDrv.h"
#include "bench/CloneWire.h"
#include "bench/PacedSerialPort.h"
#include "core/cmcEeprom.h"
#include "tests/sim/SimRadio.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace klonra;

namespace {

// The first pair covers 7680 bytes, the amount CloneWireBytes reckons with. The second has its
// start above its end and so covers none.
const cmcRange kCloneRange[] = {{0, 7679}, {1, 0}};

void Link(cmcCloneDrv& drv, bool high)
{
    // The script starts at the other speed than the one the clone runs at: for a 38400 baud clone
    // it names 9600, and the reverse.
    std::string script = high ? "(9600,N,8,1)" : "(38400,N,8,1)";
    for (int i = 0; i < 20; ++i)
        script += "FE";
    drv.SetWakeUpScript(script + " EEEF E8 26220000 01 " + (high ? "30" : "33") + "46 FD");
    drv.SetPort(1, high ? "38400,N,8,1" : "9600,N,8,1");
    // Both preamble lengths must agree with those in CloneWireBytes, or the printed ratio compares
    // different traffic.
    drv.SetCommandPreamble(high ? 48 : 12);
    drv.SetDataPreamble(high ? 12 : 0);
}

int RunOne(cmcCloneDrv& drv, bool write, const cmcEeprom& image, qint64& elapsedMs)
{
    // Stays -1 when no completion arrives, which the caller counts as a failure.
    int code = -1;
    cmcCloneCompletion done = [&code](void*, dst_CDrv_Result* r) { code = r->result; };
    QElapsedTimer timer;
    // Started before the driver, so the time includes everything it does to begin the transfer.
    timer.start();
    const bool started =
        write ? drv.StartWrite(image, kCloneRange, done, nullptr) : drv.StartRead(kCloneRange, done, nullptr);
    if (!started)
        return -1;
    QDeadlineTimer deadline(120000);
    // The driver's work is carried on by the event loop here; the short sleep keeps the wait from
    // using a whole core.
    while (drv.IsBusy() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    elapsedMs = timer.elapsed();
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    if (PrintedUsage(argc, argv,
                     "klonra-clone-bench [9600|38400]...  (the driver's clone read and write; both speeds by default)"))
        return 0;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    std::vector<int> speeds;
    // Text that is no number becomes 0, and the loop over the speeds passes over it.
    for (int i = 1; i < argc; ++i)
        speeds.push_back(std::atoi(argv[i]));
    if (speeds.empty())
        speeds = {9600, 38400};

    sim::SimRadioOptions options;
    options.pace = true;
    sim::SimRadio radio(options);
    std::string error;
    if (!radio.Start(&error)) {
        std::fprintf(stderr, "cannot start the simulated radio: %s\n", error.c_str());
        return 1;
    }
    ::setenv("KLONRA_COM1", radio.DevicePath().c_str(), 1);
    // The PC's side of the line is paced too, as a real UART sends at the line speed.
    PacedSerialPortFactory ports;
    platform::SetSerialPortFactory(&ports);

    cmcCloneDrv drv;
    drv.SetIds(0x2622, 0);
    drv.SetImageSize(8192);
    cmcEeprom image;
    image.Resize(8192);
    // The low byte of seven times the address takes all 256 values before it repeats; address 37
    // gives 259, stored as 3.
    for (int a = 0; a < 8192; ++a)
        image.SetByte(a, static_cast<std::uint8_t>(a * 7));

    std::printf("%-6s %-6s %10s %10s %8s %6s\n", "baud", "op", "time ms", "wire ms", "ratio", "code");
    int failures = 0;
    for (int baud : speeds) {
        if (baud != 9600 && baud != 38400)
            continue;
        const bool high = baud == 38400;
        Link(drv, high);
        for (bool write : {false, true}) {
            qint64 elapsed = 0;
            const int code = RunOne(drv, write, image, elapsed);
            // A read at 9600 baud makes 480 frames of 46 bytes, plus 17 and 22, so 22119 bytes or
            // about 23041 ms.
            const double wireMs = CloneWireMs(high, write, baud);
            std::printf("%-6d %-6s %10lld %10.0f %8.3f %6d\n", baud, write ? "write" : "read",
                        static_cast<long long>(elapsed), wireMs, static_cast<double>(elapsed) / wireMs, code);
            failures += code != dst_CDrv_Result::kOk;
        }
    }
    return failures == 0 ? 0 : 1;
}
