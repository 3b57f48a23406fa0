// Times a sheet of 128 channel rows of twelve cells each, offscreen: building it (layout, cell
// table, window), painting the first full window of it, and scrolling one page on and painting
// that. Every cell with a cell id is asked for its text, as the radio's cells will be. Then the
// same for the shipped memory sheet in the program's main window: bank 0 holding all 128
// channels, each in use with a frequency, a tone and a name, opened from another sheet as a
// click on its tree node opens it, with the program's own cells. Run it by hand in a release
// build: opening and painting the 128-channel sheet is to stay under 50 ms.
//
//   build/bin/klonra-sheet-bench [rounds] [first-window.png]
#include "bench/Usage.h"
#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "core/cmcContext.h"
#include "core/cmcEvMan.h"
#include "core/cmcGTex.h"
#include "core/BankTable.h"
#include "core/datCh.h"
#include "editor/app/ProgramObjects.h"
#include "editor/app/TForm1.h"
#include "editor/document/indEnviron.h"
#include "editor/app/indMain.h"
#include "editor/document/KlonraContext.h"
#include "platform/widgets/WidgetServices.h"
#include "editor/sheets/cuiGrid.h"
#include "editor/sheets/cuiSheet.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace klonra;

namespace {

// Builds the sheet description as text lines: one heading row of twelve cells, then one row
// pattern inside a loop of 128. The first cell of the pattern sets @ch0, and the other cells use
// it as their channel index.
std::vector<std::string> Layout()
{
    // Neighbouring literals without a comma between them join into one line. A comma inside a row
    // would cut it in two.
    return {
        "#Bench_Style",
        "(TitleString=Memory channels)(FixedRows=1)(FixedCols=1)(MultiSelect=Line)",
        "#Bench_BasicCell",
        "{^-}",
        "#Bench_Cells",
        "{WH(Color=clBtnFace)}CH|{WH(Color=clBtnFace)}Receive|{WH(Color=clBtnFace)}Transmit|"
        "{WH(Color=clBtnFace)}Name|{WH(Color=clBtnFace)}Tone R|{WH(Color=clBtnFace)}Tone T|"
        "{WH(Color=clBtnFace)}Power|{WH(Color=clBtnFace)}Wide|{WH(Color=clBtnFace)}Scan|"
        "{WH(Color=clBtnFace)}Lockout|{WH(Color=clBtnFace)}Time-out|{WH(Color=clBtnFace)}Comp.",
        ":(LoopFrom 128)",
        "{WH(@ch0=0)(%CT_Null.CL_Misc_ChNo_1Base[@ch0])(Color=clBtnFace)}000|"
        "{SW>(%CT_Mch.CL_Mch_FreqR[@ch0])}000.000000|{SW>(%CT_Mch.CL_Mch_FreqT[@ch0])}000.000000|"
        "{SW<(%CT_Mch.CL_Mch_Text[@ch0])}WWWWWWWWWW|{SW(%CT_Mch.CL_Mch_CTone_R[@ch0])}D000N|"
        "{SW(%CT_Mch.CL_Mch_CTone_T[@ch0])}D000N|{SW(%CT_Mch.CL_Mch_RfPo[@ch0])}High|"
        "{SW(%CT_Mch.CL_Mch_Nar[@ch0])}Wide|{SW(%CT_Mch.CL_Mch_Scan[@ch0])}Skip|"
        "{SW(%CT_Mch.CL_Mch_Lockout[@ch0])}Busy|{SW(%CT_Mch.CL_Mch_Tot[@ch0])}Off|"
        "{SWB(%CT_Mch.CL_Mch_Compander[@ch0])}Off",
        ":(LoopTo)",
        "#End_Of_Ovl",
    };
}

// Texts of the kind the channel cells show, made fresh for every cell painted.
CellAnswer Behaviour(void*, cmcCellCapsule& capsule, int)
{
    const cmcCellObj& cell = *capsule.cell;
    char text[32];
    // Texts depend on the index alone, so each round paints the same sheet. For index 85 the
    // frequency is 440 + 25 and 12500 * 5, shown as "465.062500"; the part behind the point
    // reaches 987500 at most and keeps its six digits.
    switch (cell.cellId) {
    case CL_Misc_ChNo_1Base:
        std::snprintf(text, sizeof text, "%d", cell.index + 1);
        break;
    case CL_Mch_FreqR:
    case CL_Mch_FreqT:
        std::snprintf(text, sizeof text, "%d.%06d", 440 + cell.index % 30, 12500 * (cell.index % 80));
        break;
    case CL_Mch_Text:
        std::snprintf(text, sizeof text, "CH %03d", cell.index);
        break;
    default:
        // The remaining cells show their own display text and return here, so they never get the
        // warning flag below.
        capsule.outputText = cell.GetDispText();
        return CellAnswer::kDone;
    }
    capsule.outputText = text;
    // Marks indexes 3, 20, 37 and so on up to 122, so that the painting includes some cells in the
    // warning state.
    if (cell.index % 17 == 3)
        capsule.flags |= cmcCellCapsule::kWarning;
    return CellAnswer::kDone;
}

// Sorts its own copy, so the caller's list keeps its order and front() is still the first round.
// The list must not be empty. Of an even number of values it takes the upper middle one, the
// eleventh smallest of 20.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The shipped bank sheet of 128 channels in the main window; false when it did not open.
bool ShippedBankSheet(int rounds)
{
    QTemporaryDir folder;
    // Set before the program's objects are built, so that they find the temporary folder from the
    // start.
    qputenv("XDG_CONFIG_HOME", (folder.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", folder.path().toLocal8Bit());
    ProgramObjects objects(1024, 768);
    std::vector<double> open;
    std::vector<double> paint;
    int rows = 0;
    {
        indMain main(objects.context);
        objects.InstallWorkspace(&main);
        {
            TForm1 form(main, objects.settings);
            form.resize(1024, 768);
            const ImageSpan image(main.WorkingEeprom().Data(), static_cast<std::size_t>(main.WorkingEeprom().Size()));
            ResetBankLayout(image, false);
            for (int i = 0; i < kChannelCount; ++i) {
                datCh channel(image);
                channel.Load(datCh::kKindMchLmr, i);
                channel.SetInUse(true);
                channel.rxFreq = 440000000 + 12500 * i;
                // Odd channels transmit 5000000 above their receive frequency and even ones on it:
                // channel 3 receives on 440037500 and transmits on 445037500.
                channel.txFreq = channel.rxFreq + 5000000 * (i % 2);
                channel.rxTone.flags = datCh::kToneOn;
                channel.rxTone.tone = static_cast<std::uint16_t>(i % 38);
                std::snprintf(reinterpret_cast<char*>(channel.name.data()), channel.name.size(), "CH %03d", i);
                channel.Store();
            }
            // Events left over from building the form are handled now, not inside the first timed
            // round.
            QApplication::processEvents();
            const std::string sheetName = "[St_ChBank]GI_Sheet_Mch_Lmr,Bank 0";
            for (int round = 0; round < rounds; ++round) {
                // Going to another sheet first makes each round a real change of sheet. This
                // happens before the timer starts and is not counted.
                main.OpenSheetByName("[St_Common]GI_Sheet_Common");
                QApplication::processEvents();
                QElapsedTimer timer;
                timer.start();
                main.OpenSheetByName(sheetName);
                cuiSheet* sheet = main.CurrentSheet();
                if (sheet == nullptr || sheet->Grid() == nullptr)
                    return false;
                const qint64 opened = timer.nsecsElapsed();
                // grab() renders the viewport before it returns, so the difference between the two
                // readings is the painting alone.
                const QImage first = sheet->Grid()->viewport()->grab().toImage();
                const qint64 painted = timer.nsecsElapsed();
                rows = sheet->RowCount();
                open.push_back(opened / 1e6);
                paint.push_back((painted - opened) / 1e6);
            }
        }
        // The form is already destroyed, while main still exists. objects outlives main, so its
        // pointer to main is taken back here.
        objects.InstallWorkspace(nullptr);
    }
    std::printf("shipped bank sheet in the main window, %d rows, %d rounds (median; first round)\n", rows, rounds);
    std::printf("  open (from another sheet):     %7.2f ms  (%.2f)\n", Median(open), open.front());
    std::printf("  paint the first window:        %7.2f ms  (%.2f)\n", Median(paint), paint.front());
    std::printf("  open and paint:                %7.2f ms\n", Median(open) + Median(paint));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (PrintedUsage(argc, argv,
                     "klonra-sheet-bench [rounds=20] [first-window.png]  (a 128-channel sheet opened and painted)"))
        return 0;
    // A platform chosen in the environment is kept; otherwise the run needs no display. It must be
    // settled before QApplication is built.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // At least one round is run, even for text that is no number, because Median and front() need
    // a value.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    cmcGTex table;
    table.OpenLines(Layout());
    cmcEvMan bus;
    // The shared context now points to objects on this function's stack, so the pointers are
    // cleared again once the rounds are over.
    CoreContext().textTable = &table;
    CoreContext().eventBus = &bus;
    KlonraContext context;
    context.texts = &table;
    context.bus = &bus;
    context.services = platform::InstalledServices();
    QWidget window;
    window.resize(1024, 768);
    window.show();
    QApplication::processEvents();

    std::vector<double> open;
    std::vector<double> paint;
    std::vector<double> page;
    int visibleRows = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        // Every round builds a new sheet, so the opening time includes reading the layout and
        // creating the cells each time.
        auto* sheet = new cuiSheet(&window, nullptr, 0, 0, context, "Bench", nullptr);
        sheet->SetBehaviour(&Behaviour, nullptr);
        sheet->Build();
        const qint64 built = timer.nsecsElapsed();
        const QImage first = sheet->Grid()->viewport()->grab().toImage();
        const qint64 painted = timer.nsecsElapsed();
        cuiGrid& grid = *sheet->Grid();
        visibleRows = grid.VisibleRowCount();
        // Restarted so that the page time covers only the scroll and its painting. The top row
        // moves on by the number of rows shown: with 30 shown and row 1 on top, row 31 comes up.
        timer.restart();
        grid.SetTopLeft(grid.LeftCol(), grid.TopRow() + visibleRows);
        const QImage next = grid.viewport()->grab().toImage();
        const qint64 scrolled = timer.nsecsElapsed();
        // Saved after the last time of the round has been taken, so writing the file is not
        // measured.
        if (round == 0 && argc > 2)
            first.save(QString::fromLocal8Bit(argv[2]));
        open.push_back(built / 1e6);
        paint.push_back((painted - built) / 1e6);
        page.push_back(scrolled / 1e6);
        // The sheet goes before the next round begins, and the events this causes are handled
        // outside the timed part.
        delete sheet;
        QApplication::processEvents();
    }
    // Cleared before the second measurement, which sets up the program's own objects.
    CoreContext().eventBus = nullptr;
    CoreContext().textTable = nullptr;
    std::printf("128 rows x 12 cells, window 1024 x 768, %d rows shown, %d rounds (median; first round)\n", visibleRows,
                rounds);
    std::printf("  open (layout, cells, window):  %7.2f ms  (%.2f)\n", Median(open), open.front());
    std::printf("  paint the first window:        %7.2f ms  (%.2f)\n", Median(paint), paint.front());
    std::printf("  open and paint:                %7.2f ms\n", Median(open) + Median(paint));
    std::printf("  scroll a page and paint it:    %7.2f ms  (%.2f)\n", Median(page), page.front());
    // The exit code tells only whether the shipped sheet opened; slow times do not change it.
    return ShippedBankSheet(rounds) ? 0 : 1;
}
