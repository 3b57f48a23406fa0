// Printing sheets from the real main window into PDF files and onto page images.
#include "tests/editor/KlonraFixture.h"

#include "editor/app/PrintLayout.h"
#include "editor/app/cuiPrintProgress.h"
#include "editor/sheets/TextPlacement.h"
#include "platform/MessageBoxService.h"

#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidgetItem>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <ostream>
#include <string>

using namespace klonra;

namespace {

using editortest::KlonraTest;
using Choice = platform::ScriptedPrinterDialogService::Choice;

std::string Ws(int n)
{
    return std::string(static_cast<std::size_t>(n), 'W');
}

class PrintingTest : public KlonraTest {
protected:
    // A tree of test sheets: one page, three column groups (one fixed column each), a sheet
    // left out of printing, a node naming no sheet, and one cell far wider than the paper;
    // besides the tree, a sheet whose fixed column is joined to the next one.
    std::vector<std::string> ExtraTableLines() const override
    {
        return {
            "#GI_Tree_Main_Body",
            "+Narrow{(%CallSheet:GI_Sheet_PrNarrow)(ImageIndex=0)}",
            " +Wide{(%CallSheet:GI_Sheet_PrWide)}",
            " +Not printed{(%CallSheet:GI_Sheet_PrNone)}",
            " +No sheet{(%CallSheet)}",
            " +Huge{(%CallSheet:GI_Sheet_PrHuge)}",
            "#GI_Sheet_PrNarrow_Style",
            "(TitleString=Narrow sheet)(FixedRows=1)",
            "#GI_Sheet_PrNarrow_BasicCell",
            "{($Basic)}",
            "#GI_Sheet_PrNarrow_Cells",
            "{WH}Name|{WH}Value",
            "{WH}First|{WH}One",
            "#GI_Sheet_PrWide_Style",
            "(TitleString=Wide sheet)(FixedRows=1)(FixedCols=1)",
            "#GI_Sheet_PrWide_BasicCell",
            "{($Basic)}",
            "#GI_Sheet_PrWide_Cells",
            "{WH}No.|{WH}A " + Ws(40) + "|{WH}B " + Ws(40) + "|{WH}C " + Ws(40),
            "{WH}1|{WH}a1|{WH}b1|{WH}c1",
            "{WH}2|{WH}a2|{WH}b2|{WH}c2",
            "#GI_Sheet_PrNone_Style",
            "(TitleString=Hidden)(NoPrint)",
            "#GI_Sheet_PrNone_BasicCell",
            "{($Basic)}",
            "#GI_Sheet_PrNone_Cells",
            "{WH}Never on paper",
            "#GI_Sheet_PrHuge_Style",
            "(TitleString=Huge)",
            "#GI_Sheet_PrHuge_BasicCell",
            "{($Basic)}",
            "#GI_Sheet_PrHuge_Cells",
            "{WH}" + Ws(150),
            "#GI_Sheet_PrJoin_Style",
            "(TitleString=Joined)(FixedRows=1)(FixedCols=1)",
            "#GI_Sheet_PrJoin_BasicCell",
            "{($Basic)}",
            "#GI_Sheet_PrJoin_Cells",
            "{H}Channel number|{WH+}|{WH}A " + Ws(40) + "|{WH}B " + Ws(40),
            "{WHB}100|{WHB}" + Ws(12) + "|{WHB}a1|{WHB}b1",
            "#GI_Sheet_PrDark_Style",
            "(TitleString=Dark)",
            "#GI_Sheet_PrDark_BasicCell",
            "{($Basic)}",
            "#GI_Sheet_PrDark_Cells",
            "{WH(Color=clYellow)}HHHH",
        };
    }
    void SetUp() override
    {
        KlonraTest::SetUp();
        BuildForm();
        ASSERT_NE(main_->CurrentSheet(), nullptr);
    }
    void Open(const std::string& sheet)
    {
        main_->OpenSheetByName(sheet);
        ASSERT_NE(main_->CurrentSheet(), nullptr);
    }
    // Runs the heartbeat's print-all steps until the job ends.
    void RunPrintAll()
    {
        for (int i = 0; i < 50 && main_->PrintAllActive(); ++i)
            main_->OnTick();
        EXPECT_FALSE(main_->PrintAllActive());
    }
    static int PdfPages(const std::string& path)
    {
        const std::string pdf = testsupport::ReadAll(path);
        const std::regex page("/Type\\s*/Page[^s]");
        return static_cast<int>(
            std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
    }
    // Printing has ended whichever way: the form takes input again and the window is gone.
    void ExpectPrintingEnded()
    {
        EXPECT_TRUE(main_->Form()->isEnabled());
        EXPECT_EQ(main_->PrintProgress(), nullptr);
        EXPECT_FALSE(main_->PrintAllActive());
    }
    // The pages of a sheet printed onto white images of A4 paper at dpi.
    std::vector<QImage> PageImages(const std::string& sheet, int dpi, PrintMargins& margins)
    {
        QImage page(dpi * 827 / 100, dpi * 1169 / 100, QImage::Format_RGB32);
        page.setDotsPerMeterX(static_cast<int>(dpi / 0.0254 + 0.5));
        page.setDotsPerMeterY(page.dotsPerMeterX());
        page.fill(Qt::white);
        margins = MarginsOf("15, 15, 15, 15", page.width(), page.height(), dpi, dpi);
        std::vector<QImage> pages;
        QPainter painter(&page);
        const int printed = main_->PrintSheetOn(painter, sheet, margins, [&] {
            pages.push_back(page.copy());
            page.fill(Qt::white);
        });
        painter.end();
        pages.push_back(page.copy());
        EXPECT_EQ(printed, static_cast<int>(pages.size()));
        if (const char* shots = std::getenv("KLONRA_SCREENSHOTS"); shots != nullptr) {
            for (std::size_t i = 0; i < pages.size(); ++i)
                pages[i].save(
                    QString::fromStdString(std::string(shots) + "/" + sheet + "-" + std::to_string(i + 1) + ".png"));
        }
        return pages;
    }
};

bool Ink(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

// The rows of the page that are black all across the margins: the frame's two bars.
std::vector<int> BarRows(const QImage& page, const PrintMargins& m)
{
    std::vector<int> rows;
    for (int y = m.top; y < m.bottom; ++y) {
        bool all = true;
        for (int x = m.left; x < m.right && all; ++x)
            all = Ink(page, x, y);
        if (all)
            rows.push_back(y);
    }
    return rows;
}

TEST_F(PrintingTest, PrintCurrentAndAllToPdf)
{
    struct Case {
        const char* name;
        const char* sheet; // the current sheet; none: print all
        int pages;
    } cases[] = {
        {"one column group", "GI_Sheet_PrNarrow", 1},
        {"one page per column group", "GI_Sheet_PrWide", 3},
        {"shrunk to one page", "GI_Sheet_PrHuge", 1},
        {"not printed", "GI_Sheet_PrNone", 0},
        // The node without a sheet is passed over.
        {"every sheet of the tree", nullptr, 1 + 3 + 0 + 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string pdf = Path("out" + std::to_string(++n) + ".pdf");
        fakes_.printers.QueueAnswer(Choice{pdf, 300});
        if (c.sheet != nullptr) {
            Open(c.sheet);
            main_->PrintSheets(false);
        } else {
            main_->PrintSheets(true);
            EXPECT_FALSE(main_->Form()->isEnabled());
            RunPrintAll();
        }
        ExpectPrintingEnded();
        if (c.pages == 0)
            EXPECT_FALSE(std::filesystem::exists(pdf));
        else
            EXPECT_EQ(PdfPages(pdf), c.pages);
    }
}

// Whether any pixel of the rectangle is inked.
bool Inked(const QImage& page, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (Ink(page, x, y))
                return true;
        }
    }
    return false;
}

TEST_F(PrintingTest, FixedColumnsRepeatOnEveryPageInsideTheFrame)
{
    PrintMargins m;
    const std::vector<QImage> pages = PageImages("GI_Sheet_PrWide", 150, m);
    ASSERT_EQ(pages.size(), 3u);
    // Header and footer bars, the same on every page.
    const std::vector<int> bars = BarRows(pages[0], m);
    ASSERT_GE(bars.size(), 2u);
    const int contentTop = bars.front() + 8;
    const int contentBottom = bars.back() - 8;
    // The fixed column ("No.", 1, 2) on the left of every page; the groups' columns differ.
    const QRect fixed(m.left, contentTop, 20, contentBottom - contentTop);
    const QRect group(m.left + 100, contentTop, 200, contentBottom - contentTop);
    EXPECT_TRUE(Inked(pages[0], fixed));
    for (std::size_t i = 1; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(BarRows(pages[i], m), bars);
        EXPECT_EQ(pages[i].copy(fixed), pages[0].copy(fixed));
        EXPECT_NE(pages[i].copy(group), pages[0].copy(group));
    }
}

TEST_F(PrintingTest, ARepeatedFixedColumnShowsItsJoinedLabelWholeOrNotAtAll)
{
    PrintMargins m;
    const std::vector<QImage> pages = PageImages("GI_Sheet_PrJoin", 150, m);
    ASSERT_GE(pages.size(), 2u);
    const std::vector<int> bars = BarRows(pages[0], m);
    ASSERT_GE(bars.size(), 2u);
    const int contentTop = bars.front() + 8;
    // The start of "Channel number" at the top left of the first page, over both its columns;
    // on the later pages only the fixed column is there, too narrow for it: no "Chan".
    const QRect labelStart(m.left, contentTop, 12, 25);
    EXPECT_TRUE(Inked(pages[0], labelStart));
    for (std::size_t i = 1; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(Inked(pages[i], labelStart));
    }
}

// Half a point at every resolution: as many printer dots as that makes, one at least, never a
// hairline that a fine printer makes vanish. Each resolution is a print job of its own.
struct RuleCase {
    int dpi;
    int dots;
};

void PrintTo(const RuleCase& c, std::ostream* out)
{
    *out << c.dpi << " dpi, " << c.dots << " dots";
}

class PrintedRuleTest : public PrintingTest, public testing::WithParamInterface<RuleCase> {};

TEST_P(PrintedRuleTest, UnderlinesPrintThickEnoughToSee)
{
    PrintMargins m;
    const std::vector<QImage> pages = PageImages("GI_Sheet_PrJoin", GetParam().dpi, m);
    ASSERT_GE(pages.size(), 1u);
    const QImage& page = pages[0];
    const std::vector<int> bars = BarRows(page, m);
    ASSERT_GE(bars.size(), 2u);
    // The value row's underline: the rows inked across the first 60 pixels of the page's cells.
    int thickness = 0;
    int best = 0;
    for (int y = bars.front() + 1; y < bars.back(); ++y) {
        bool line = std::find(bars.begin(), bars.end(), y) == bars.end();
        for (int x = m.left; x < m.left + 60 && line; ++x)
            line = Ink(page, x, y);
        thickness = line ? thickness + 1 : 0;
        best = std::max(best, thickness);
    }
    EXPECT_EQ(best, GetParam().dots);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, PrintedRuleTest,
                         testing::Values(RuleCase{72, 1}, RuleCase{150, 1}, RuleCase{300, 2}, RuleCase{450, 3}),
                         [](const testing::TestParamInfo<RuleCase>& param) {
                             return std::to_string(param.param.dpi) + "dpi";
                         });

TEST_F(PrintingTest, TextKeepsItsMarginAtAPrintScaleAboveOne)
{
    // 300 dpi: a print scale of 2.
    PrintMargins m;
    const std::vector<QImage> pages = PageImages("GI_Sheet_PrDark", 300, m);
    ASSERT_EQ(pages.size(), 1u);
    const QImage& page = pages[0];
    const std::vector<int> bars = BarRows(page, m);
    ASSERT_GE(bars.size(), 2u);
    // The dark cell, and the white text on it.
    QRect cell;
    for (int y = bars.front() + 1; y < bars.back(); ++y)
        for (int x = m.left; x < m.right; ++x)
            if (std::abs(qGray(page.pixel(x, y)) - 0x60) <= 8)
                cell |= QRect(x, y, 1, 1);
    ASSERT_FALSE(cell.isEmpty());
    QRect text;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (qGray(page.pixel(x, y)) > 200)
                text |= QRect(x, y, 1, 1);
    ASSERT_FALSE(text.isEmpty());
    // The column is the text and its margins, both grown with the scale: the text stands in
    // the middle (an H is as far from its ink's edges on both sides).
    const int leftGap = text.left() - cell.left();
    const int rightGap = cell.right() - text.right();
    EXPECT_GE(leftGap, 2 * kCellTextMargin);
    EXPECT_NEAR(leftGap, rightGap, 2);
}

TEST_F(PrintingTest, AGroupTooWideIsPrintedSmaller)
{
    PrintMargins m;
    const std::vector<QImage> pages = PageImages("GI_Sheet_PrHuge", 150, m);
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<int> bars = BarRows(pages[0], m);
    ASSERT_GE(bars.size(), 2u);
    // The whole text inside the content: no ink where it would be cut off at the right.
    int rightmost = -1;
    int leftmost = pages[0].width();
    for (int y = bars.front() + 1; y < bars.back(); ++y) {
        if (std::find(bars.begin(), bars.end(), y) != bars.end())
            continue;
        for (int x = m.left; x < m.right; ++x) {
            if (Ink(pages[0], x, y)) {
                rightmost = std::max(rightmost, x);
                leftmost = std::min(leftmost, x);
            }
        }
    }
    ASSERT_GE(rightmost, 0);
    EXPECT_LT(rightmost, m.right - 2);
    // ... and still filling most of the width.
    EXPECT_GT(rightmost - leftmost, (m.right - m.left) / 2);
}

TEST_F(PrintingTest, CancelStopsTheLaterSheets)
{
    const std::string pdf = Path("cancelled.pdf");
    fakes_.printers.QueueAnswer(Choice{pdf, 300});
    main_->PrintSheets(true);
    main_->OnTick(); // the first sheet: one page
    ASSERT_NE(main_->PrintProgress(), nullptr);
    main_->PrintProgress()->Button()->click();
    RunPrintAll();
    ExpectPrintingEnded();
    EXPECT_EQ(PdfPages(pdf), 1);
}

TEST_F(PrintingTest, NothingPrintsWithoutAPrinterOrAfterCancelledSetUp)
{
    struct Case {
        const char* name;
        bool hasPrinter;
        int dialogs;
        int boxes;
    } cases[] = {
        {"no printer", false, 0, 1},
        {"set-up cancelled", true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes_.ClearShown();
        const int shown = fakes_.printers.Shown();
        fakes_.printers.SetHasPrinter(c.hasPrinter);
        if (c.hasPrinter)
            fakes_.printers.QueueAnswer(std::nullopt);
        main_->PrintSheets(true);
        EXPECT_EQ(fakes_.printers.Shown() - shown, c.dialogs);
        ASSERT_EQ(static_cast<int>(boxes_.Shown().size()), c.boxes);
        if (c.boxes == 1) {
            EXPECT_EQ(boxes_.Shown()[0].text, "No printer is installed.\nInstall a printer, then print again.");
            EXPECT_EQ(boxes_.Shown()[0].caption, "Klonra");
            EXPECT_EQ(boxes_.Shown()[0].Icon(), platform::MB_ICONERROR);
        }
        ExpectPrintingEnded();
    }
}

TEST_F(PrintingTest, AFailedStartGivesTheFormBack)
{
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all);
        fakes_.printers.QueueAnswer(Choice{Path("no-such-folder/out.pdf"), 300});
        main_->PrintSheets(all);
        RunPrintAll();
        ExpectPrintingEnded();
    }
}

// The progress window: caption, message and button from the text table, laid out from the
// label's size, over the disabled main form, its button still taking clicks.
TEST_F(PrintingTest, ProgressWindow)
{
    fakes_.printers.QueueAnswer(Choice{Path("progress.pdf"), 300});
    main_->PrintSheets(true);
    cuiPrintProgress* progress = main_->PrintProgress();
    ASSERT_NE(progress, nullptr);
    testsupport::Screenshot(progress, "print-progress");
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(progress->parentWidget(), main_->Form());
    EXPECT_EQ(progress->windowTitle(), "Printing");
    EXPECT_FALSE(progress->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint));
    const QLabel* label = progress->Label();
    const QPushButton* button = progress->Button();
    EXPECT_EQ(label->text(), "Printing the sheets ...");
    EXPECT_EQ(button->text(), "Cancel");
    EXPECT_TRUE(button->isDefault());
    const int lw = label->width();
    const int lh = label->height();
    const int bh = button->height();
    EXPECT_EQ(progress->size(), QSize(2 * lw, 3 * (lh + bh)));
    EXPECT_EQ(label->pos(), QPoint((2 * lw - lw) / 2, 2 * lh));
    const int bw = static_cast<int>(lw * 1.2);
    EXPECT_EQ(button->geometry(), QRect((2 * lw - bw) / 2, 3 * (lh + bh) - static_cast<int>(1.5 * bh), bw, bh));
    EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()));
    const QPoint offset = progress->frameGeometry().center() - main_->Form()->frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 2);

    EXPECT_FALSE(main_->Form()->isEnabled());
    EXPECT_TRUE(button->isEnabled());
    // Escape is the cancel button; the window stays until the job ends.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(progress, &escape);
    EXPECT_TRUE(progress->isVisible());
    RunPrintAll();
    ExpectPrintingEnded();
}

// Every sheet of the shipped tree prints in print mode, each bank sheet judged by its own bank
// (while another bank's sheet is open on screen): banks without channels give no page.
class PrintShippedTest : public KlonraTest {
protected:
    void SetUp() override
    {
        KlonraTest::SetUp();
        BuildForm();
    }
};

TEST_F(PrintShippedTest, EverySheetOfTheTree)
{
    const std::string firstBank = "[St_ChBank]GI_Sheet_Mch_Lmr,Bank 0";
    main_->OpenSheetByName(firstBank);
    QImage page(1240, 1754, QImage::Format_RGB32);
    page.setDotsPerMeterX(5906);
    page.setDotsPerMeterY(5906);
    const PrintMargins m = MarginsOf("15, 15, 15, 15", page.width(), page.height(), 150, 150);
    int banks = 0;
    for (QTreeWidgetItem* node : main_->Tree()->Nodes()) {
        const std::string name = cuiTree::CellOf(node)->text;
        SCOPED_TRACE(name);
        QPainter painter(&page);
        const int pages = main_->PrintSheetOn(painter, name, m, [] {});
        if (name.rfind("[St_ChBank]", 0) == 0) {
            ++banks;
            if (name == firstBank)
                EXPECT_GE(pages, 1);
            else
                EXPECT_EQ(pages, 0);
        } else {
            EXPECT_GE(pages, 1);
        }
    }
    EXPECT_EQ(banks, 8);
}

TEST_F(PrintShippedTest, TwoToneCodesRepeatOnEveryPage)
{
    QImage page(1240, 1754, QImage::Format_RGB32);
    page.setDotsPerMeterX(5906);
    page.setDotsPerMeterY(5906);
    page.fill(Qt::white);
    const PrintMargins m = MarginsOf("15, 15, 15, 15", page.width(), page.height(), 150, 150);
    std::vector<QImage> pages;
    QPainter painter(&page);
    main_->PrintSheetOn(painter, "[St_Common]GI_Sheet_2Tone", m, [&] {
        pages.push_back(page.copy());
        page.fill(Qt::white);
    });
    painter.end();
    pages.push_back(page.copy());
    if (const char* shots = std::getenv("KLONRA_SCREENSHOTS"); shots != nullptr) {
        for (std::size_t i = 0; i < pages.size(); ++i)
            pages[i].save(QString::fromStdString(std::string(shots) + "/2Tone-" + std::to_string(i + 1) + ".png"));
    }
    ASSERT_GE(pages.size(), 2u);
    // The code column down the left of every page: the codes each row's settings belong to.
    const QRect codes(m.left, m.top, 25, m.bottom - m.top);
    for (std::size_t i = 1; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pages[i].copy(codes), pages[0].copy(codes));
    }
}

} // namespace
