// The unit programmers' stall benchmark (bench/UnitStallBench.h) on KlonraXU42's main window,
// at 9600 baud and, paced, at 1200.
//
//   build-rel/bin/klonra-xu42-stall-bench
#include "bench/Usage.h"
#include "bench/UnitStallBench.h"
#include "unit42/start.h"

#include <QFile>

using namespace xu42;

// The locals are destroyed in reverse order, so the program goes before the bench whose folder it
// works in.
int main(int argc, char** argv)
{
    if (PrintedUsage(argc, argv, "klonra-xu42-stall-bench  (KlonraXU42's longest GUI stalls)"))
        return 0;
    UnitStallBench bench(argc, argv);
    // The .sts must be in the bench folder before the program is built on that folder. QFile::copy
    // never overwrites, so a file already there stays.
    QFile::copy(QStringLiteral(KLONRA_UNIT42_DATA "/KlonraXU42.sts"),
                QString::fromStdString(bench.Folder() + "/KlonraXU42.sts"));
    XU42Program program(bench.Folder());
    if (!program.Start())
        return 1;
    frmDisp& window = program.Window();
    window.show();
    // Any kind other than "Read" presses KeyWrite. The second callback lets the bench change the
    // port speed.
    return bench.Run({"KlonraXU42", sim::SimUnitModel::Xu42,
                      [&](const std::string& kind) { return window.Key(kind == "Read" ? "KeyRead" : "KeyWrite"); },
                      [&](int baud) { program.Settings().PortSpeed = static_cast<std::int16_t>(baud); }});
}
