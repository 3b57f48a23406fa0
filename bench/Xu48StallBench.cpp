// The unit programmers' stall benchmark (bench/UnitStallBench.h) on KlonraXU48's main window.
//
//   build-rel/bin/klonra-xu48-stall-bench
#include "bench/Usage.h"
#include "bench/UnitStallBench.h"
#include "unit48/start.h"

// The usage text returns early, before a bench or a program exists.
int main(int argc, char** argv)
{
    if (PrintedUsage(argc, argv, "klonra-xu48-stall-bench  (KlonraXU48's longest GUI stalls)"))
        return 0;
    UnitStallBench bench(argc, argv);
    xu48::XU48Program program;
    // The profile path is set before Start, so the program starts with an ini path inside the
    // bench folder.
    program.Profile().SetFullPath(bench.Folder() + "/KlonraXU48.ini");
    program.Start();
    xu48::frmMain& window = program.Window();
    window.show();
    window.SetCOM(1);
    // No speed callback is given here, so the bench gets nullptr in its place.
    return bench.Run(
        {"KlonraXU48", sim::SimUnitModel::Xu48,
         [&](const std::string& kind) { return kind == "Read" ? window.ReadAction() : window.WriteAction(); },
         nullptr});
}
