/*
 * Tests the strip mode of board ordering: checking parameters and generating strip options,
 * reading the sheet table into kinds, running the direct strip cut with its summary and per-kind
 * lines, and writing layout, order table, description and settings files. Most tests start from
 * the default values of vor::PcbStripValues, go through StripParametersOf, and change only what a
 * case needs. All lengths are in tenths of a millimetre, so the 2750 mm sheet of the sheet table
 * is 27500. File tests use a fresh test installation per test, and the one test that changes the
 * shared message table restores it.
 */
#include "vorplan/orders/strip_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "vorplan/common/calc_lists.h"
#include "vorplan/common/conversions.h"
#include "vorplan/common/globals.h"
#include "vorplan/common/ini_file.h"
#include "vorplan/common/text_file.h"

namespace {

namespace fs = std::filesystem;
using vor::SheetKind;
using vor::StripOption;
using vortest::ReadBytes;
using vortest::WriteBytes;
using Lines = std::vector<std::string>;

// Material code that names the layout files and that the calculation selection files must come to
// hold.
constexpr long long kMaterial = 99010;
constexpr long long kOrder = 7;

// Ends every line with CR LF, so an empty list gives an empty string; tests use it to build file
// bytes they compare exactly.
std::string Crlf(const Lines& lines)
{
    std::string out;
    for (const std::string& line : lines)
        out += line + "\r\n";
    return out;
}

// ---- Parameters and options -------------------------------------------------------------

TEST(StripOptions, EachCheckAloneAndTheLastFailingOneWins)
{
    // One broken parameter set: change edits the default values and expected is the number of the
    // check that fails.
    struct Case {
        const char* name;
        void (*change)(vor::PcbStripValues&);
        int expected;
    };
    // Each case breaks one check, except the last two. When several checks fail, the one with the
    // highest number is reported: left border -1 (check 7) together with max height -1 (check 2)
    // gives 7, and a width of 1e300 still lands on check 4 instead of wrapping.
    const Case cases[] = {
        {"max width below min", [](auto& v) { v.maxStripWidth = "5"; v.minStripWidth = "6"; }, 1},
        {"max height below min", [](auto& v) { v.maxStripHeight = "5"; v.minStripHeight = "6"; }, 2},
        {"min width below 1 mm", [](auto& v) { v.minStripWidth = "0.9"; }, 3},
        {"max width above 1000 mm", [](auto& v) { v.maxStripWidth = "1000.1"; }, 4},
        // Checks 5 and 13 are the same test: 13 comes later and wins.
        {"min boards below 1", [](auto& v) { v.minBoardsPerStrip = "0"; }, 13},
        {"max boards above 100", [](auto& v) { v.maxBoardsPerStrip = "101"; }, 6},
        {"left border", [](auto& v) { v.borderLeft = "-0.1"; }, 7},
        {"right border", [](auto& v) { v.borderRight = "20.1"; }, 8},
        {"top border", [](auto& v) { v.borderTop = "-1"; }, 9},
        {"bottom border", [](auto& v) { v.borderBottom = "21"; }, 10},
        // One gap serves both directions: the second check wins.
        {"gap", [](auto& v) { v.boardGap = "20,1"; }, 12},
        {"max boards above 500", [](auto& v) { v.maxBoardsPerStrip = "501"; }, 14},
        {"two together", [](auto& v) { v.borderLeft = "-1"; v.maxStripHeight = "-1"; }, 7},
        {"a length too large to hold", [](auto& v) { v.maxStripWidth = "1e300"; }, 4},
    };
    // The error function and the generator must agree on the code, and a failed check must leave
    // the option list empty.
    for (const Case& c : cases) {
        vor::PcbStripValues values;
        c.change(values);
        const vor::StripParameters p = vor::StripParametersOf(values);
        EXPECT_EQ(vor::StripParameterError(p), c.expected) << c.name;
        const vor::StripGeneration g = vor::GenerateStripOptions(p);
        EXPECT_EQ(g.error, c.expected) << c.name;
        EXPECT_TRUE(g.options.empty()) << c.name;
    }
    // The default values must pass every check.
    EXPECT_EQ(vor::StripParameterError(vor::StripParametersOf({})), 0);
    // The texts are looked up by check number, and check 14 shows that the text is kept as stored.
    EXPECT_EQ(vor::StripCheckText(8), "if (marg_lat_dir<0) or (marg_lat_dir>200)");
    EXPECT_EQ(vor::StripCheckText(14), "qt_max_pci>500 then erro");
}

// Millimetre text becomes tenths in two ways: rounded and cut toward zero. For example, 0.35 is
// 3.5 tenths, which gives 4 rounded and 3 cut. -0.79 gives -8 and -7. A comma works as the decimal
// point. 0.25 gives 2 both ways, and text that does not parse, or is empty, gives 0.
TEST(StripOptions, TypedLengthsInTenths)
{
    struct Case {
        const char* text;
        std::int64_t rounded, cut;
    };
    const Case cases[] = {
        {"157.5", 1575, 1575}, {"0,7", 7, 7},   {"0.35", 4, 3},   {"0.25", 2, 2},
        {"0.79", 8, 7},        {"-0.79", -8, -7}, {"abc", 0, 0}, {"", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vor::StripLengthRounded(c.text), c.rounded) << c.text;
        EXPECT_EQ(vor::StripLengthCut(c.text), c.cut) << c.text;
    }
    // Too large to hold: past every limit, never wrapped.
    EXPECT_GT(vor::StripLengthRounded("1e300"), 100'000'000'000LL);
    EXPECT_LT(vor::StripLengthRounded("-1e300"), -100'000'000'000LL);
}

// The default board yields 89 options numbered from 1 in list order. The first 43 keep the board
// unturned (1375 wide) and the rest turn it (892 wide). Every option has at most 25 boards.
TEST(StripOptions, DefaultBoardGivesTheUnturnedOptionsBeforeTheTurnedOnes)
{
    const vor::StripGeneration g = vor::GenerateStripOptions(vor::StripParametersOf({}));
    ASSERT_EQ(g.error, 0);
    ASSERT_EQ(g.options.size(), 89u);
    // The 1 x 1 option is 200 tenths wider than the board. It needs 400 strips, one per board, and
    // its yield stays -1 until ComputeOptionYields runs.
    const StripOption& first = g.options.front();
    EXPECT_EQ(first.number, 1);
    EXPECT_EQ(first.across, 1);
    EXPECT_EQ(first.along, 1);
    EXPECT_EQ(first.width, 1575);
    EXPECT_EQ(first.height, 932);
    EXPECT_EQ(first.stripsNeeded, 400);
    EXPECT_DOUBLE_EQ(first.yield, -1.0);
    EXPECT_FALSE(first.selected);
    // The board as given lies 1375 wide; turned it lies 892 wide.
    for (std::size_t i = 0; i < g.options.size(); ++i) {
        EXPECT_EQ(g.options[i].number, static_cast<int>(i) + 1);
        EXPECT_EQ(g.options[i].boardWidth, i < 43 ? 1375 : 892) << i;
        EXPECT_LE(g.options[i].across * g.options[i].along, 25);
    }
    // Option 44 starts the turned group again at 1 x 1.
    EXPECT_EQ(g.options[43].across, 1);
    EXPECT_EQ(g.options[43].along, 1);
}

// A 10 mm board (100 tenths) with no gap, no borders and no turning fits in 432 ways, but the list
// holds only 400. Each fit after the 399th overwrites place 400, so the last one, 50 x 2, is kept
// there.
TEST(StripOptions, PastFourHundredTheLastFittingOptionTakesPlaceFourHundred)
{
    vor::PcbStripValues v;
    v.boardWidth = "10";
    v.boardHeight = "10";
    v.mayTurn = false;
    v.boardGap = "0";
    v.borderLeft = v.borderRight = v.borderTop = v.borderBottom = "0";
    v.minStripWidth = "1";
    v.maxBoardsPerStrip = "100";
    const vor::StripGeneration g = vor::GenerateStripOptions(vor::StripParametersOf(v));
    // 432 fit; the search ends with 50 across, whose last fit is 50 x 2.
    ASSERT_EQ(g.options.size(), 400u);
    EXPECT_EQ(g.options[399].across, 50);
    EXPECT_EQ(g.options[399].along, 2);
    EXPECT_EQ(g.options[399].number, 400);
    EXPECT_EQ(g.options[398].across, 34);  // the 399th fit stays
    EXPECT_EQ(g.options[398].along, 1);
    // 50 boards of 100 tenths give the widest strip, 5000.
    EXPECT_EQ(g.greatestWidth, 5000);
}

TEST(StripOptions, StripsNeededAndBoardsWithoutArea)
{
    // Ceiling division: 400 boards at 24 per strip is 16.67, so 17 strips; 24 gives 1 and 0 gives
    // 0.
    EXPECT_EQ(vor::StripsNeeded(400, 24), 17);
    EXPECT_EQ(vor::StripsNeeded(24, 24), 1);
    EXPECT_EQ(vor::StripsNeeded(0, 24), 0);
    vor::PcbStripValues v;
    // A board of height 0 is not an error, yet no option fits.
    v.boardHeight = "0";
    const vor::StripGeneration g = vor::GenerateStripOptions(vor::StripParametersOf(v));
    EXPECT_EQ(g.error, 0);
    EXPECT_TRUE(g.options.empty());
    // With no options at all, the list scale is 0.5 for this width and height.
    EXPECT_DOUBLE_EQ(vor::StripListScale(g, 300, 400), 0.5);
    // A largest height of 0 (minimum height 0, board of height 0 turned away) sets no bound.
    vor::StripGeneration flat;
    flat.options.resize(1);
    flat.greatestWidth = 1000;
    EXPECT_DOUBLE_EQ(vor::StripListScale(flat, 420, 400), 0.1);
}

// ---- Sheet kinds --------------------------------------------------------------------------

TEST(SheetKinds, StatusesOfTheSheetTable)
{
    // 21 marked lines, one more than the table may hold: status 1 is reported and only 20 kinds
    // are kept.
    Lines many;
    for (int i = 1; i <= 21; ++i)
        many.push_back("1 " + std::to_string(i) + " 1 1000 1000 Chapa");
    // Each case has its lines, the expected status and how many kinds are kept even when the
    // status is not 0.
    struct Case {
        const char* name;
        Lines lines;
        int status;
        std::size_t kinds;
    };
    // Statuses seen here: 0 ok; 1 too many lines; 2 quantity outside 1..1000; 3 bad width; 4 bad
    // height; 6 no marked line. A line is read only when it starts with 1; text after ';' is
    // ignored. Width and height must be plain decimals in 1..90000 mm. A bad line is still
    // counted, as quantity 1001 keeps 2 kinds, and the height test comes after the quantity test.
    const std::vector<Case> cases = {
        {"two kinds, comment and unmarked lines skipped",
         {"; chapas", "1 1 10 2750 1850 FR4 ; 1 1 1 1 1", "0 2 5 100 100 x", "1 3 5 1220.04 1000"},
         0, 2},
        {"21 marked lines", many, 1, 20},
        {"quantity 0", {"1 1 0 1000 1000"}, 2, 1},
        {"quantity 1001", {"1 1 1 1000 1000", "1 2 1001 1000 1000"}, 2, 2},
        {"width below 1 mm", {"1 1 1 0.9 1000"}, 3, 1},
        {"width above 90000 mm", {"1 1 1 90001 1000"}, 3, 1},
        {"width as an exponent", {"1 1 1 1e9 1000"}, 3, 1},
        {"width in hex: 544 as an integer, 0 as a real", {"1 1 1 $220 1000"}, 3, 1},
        {"height in hex", {"1 1 1 1000 $220"}, 4, 1},
        {"height 0, and the later test wins", {"1 1 0 1000 0"}, 4, 1},
        {"no marked line", {"0 1 1 1000 1000", ""}, 6, 0},
        {"empty file", {}, 6, 0},
    };
    for (const Case& c : cases) {
        const vor::SheetKindsRead read = vor::ReadSheetKinds(c.lines, vor::SheetKindOrder::List);
        EXPECT_EQ(read.status, c.status) << c.name;
        EXPECT_EQ(read.kinds.size(), c.kinds) << c.name;
    }
    // 2750 mm becomes 27500 tenths, and 1220.04 becomes 12200, losing the extra hundredths.
    const vor::SheetKindsRead two = vor::ReadSheetKinds(cases[0].lines, vor::SheetKindOrder::List);
    EXPECT_EQ(two.kinds[0], (SheetKind{27500, 18500, 10}));
    EXPECT_EQ(two.kinds[1], (SheetKind{12200, 10000, 5}));

    // The overload that reads from the data folders gives status 5 on the test installation for
    // this material.
    vortest::TestInstallation installation;
    const vor::DataFolders folders = vor::MakeDataFolders(installation.base());
    EXPECT_EQ(vor::ReadSheetKinds(folders, kMaterial, vor::SheetKindOrder::List).status, 5);

    // gShared is shared by every test, so its message table is saved here and put back below.
    // Messages 890 to 895 are the texts for statuses 1 to 6, and message 430 comes before them,
    // joined by a space.
    const vor::MessageTable saved = vor::gShared.messages;
    for (int n = 1; n <= 6; ++n)
        vor::gShared.messages[889 + n] = "status " + std::to_string(n);
    vor::gShared.messages[430] = "Chapas:";
    EXPECT_EQ(vor::SheetKindStatusMessage(1), "Chapas: status 1");
    EXPECT_EQ(vor::SheetKindStatusMessage(6), "Chapas: status 6");
    vor::gShared.messages = saved;
}

TEST(SheetKinds, SortedByAreaKeepTableOrderOnEqualAreas)
{
    // Areas: a and c are both 2 m², b is 9 m² and d is 0.25 m². The two orders by area keep a
    // before c because they tie, and List keeps table order.
    const Lines lines = {"1 1 1 2000 1000 a", "1 2 1 3000 3000 b", "1 3 1 1000 2000 c",
                         "1 4 1 500 500 d"};
    auto widths = [&lines](vor::SheetKindOrder order) {
        std::vector<std::int64_t> out;
        for (const SheetKind& k : vor::ReadSheetKinds(lines, order).kinds)
            out.push_back(k.width);
        return out;
    };
    EXPECT_EQ(widths(vor::SheetKindOrder::List), (std::vector<std::int64_t>{20000, 30000, 10000, 5000}));
    EXPECT_EQ(widths(vor::SheetKindOrder::LargestFirst),
              (std::vector<std::int64_t>{30000, 20000, 10000, 5000}));
    EXPECT_EQ(widths(vor::SheetKindOrder::SmallestFirst),
              (std::vector<std::int64_t>{5000, 20000, 10000, 30000}));
}

// ---- Direct strip cutting ------------------------------------------------------------------

std::string Summary(const vor::StripRunResult& run, std::size_t line)
{
    return vor::StripSummaryLines(run, true).at(line).text;
}

TEST(StripCut, EdgeCasesOfTheRun)
{
    // Strip size in tenths, strips wanted and sheet kinds, followed by the expected strips placed,
    // the expected valid layouts and the expected sheet count per kind.
    struct Case {
        const char* name;
        std::int64_t width, height;
        long long quantity;
        std::vector<SheetKind> kinds;
        long long placed, valid;
        std::vector<long long> sheetsUsed;  // further sheets + 1 of each kind holding strips, else 0
        const char* totalArea;
        const char* yield;
    };
    // For one kind with 10 wanted: 7 strips fit a 2750 x 1850 sheet, so 2 sheets place 14. The
    // sheets cover 2 x 5.0875 = 10.1750 m², and the 14 strips cover 8.4 m², for a yield of 82.56%.
    // In the second case, the 1220 x 1000 kind takes the remaining 6 strips, two per sheet, on 3
    // sheets. A kind that holds no strips still adds its sheet area to the total, as in the 0.2500
    // case.
    const std::vector<Case> cases = {
        {"one kind, 10 wanted", 10000, 6000, 10, {{27500, 18500, 10}}, 14, 1, {2}, "10.1750", "82.56"},
        {"two kinds, 20 wanted", 10000, 6000, 20, {{27500, 18500, 2}, {12200, 10000, 5}}, 20, 2, {2, 3},
         "13.8350", "86.74"},
        {"strip larger than the sheet", 10000, 6000, 10, {{5000, 5000, 3}}, 0, 0, {0}, "0.2500", "0.00"},
        {"remaining 9 of 3 a sheet", 10000, 6000, 9, {{30000, 6000, 10}}, 9, 1, {3}, "5.4000", "100.00"},
        {"remaining 3 of 3 a sheet", 10000, 6000, 3, {{30000, 6000, 10}}, 3, 1, {1}, "1.8000", "100.00"},
        {"remaining 2 of 3 a sheet", 10000, 6000, 2, {{30000, 6000, 10}}, 2, 1, {1}, "1.8000", "66.67"},
        {"kinds after the last strip not tried", 10000, 6000, 3, {{30000, 6000, 10}, {30000, 6000, 10}},
         3, 1, {1, 0}, "1.8000", "100.00"},
        {"a quantity of 0", 10000, 6000, 0, {{27500, 18500, 10}}, 0, 0, {0}, "0.0000", "0.00"},
    };
    // None of these strips has a zero size, so zeroStrip must stay false.
    for (const Case& c : cases) {
        const vor::StripRunResult run = vor::RunStripCut(c.width, c.height, c.quantity, c.kinds);
        EXPECT_EQ(run.stripsPlaced, c.placed) << c.name;
        EXPECT_EQ(run.validLayouts, c.valid) << c.name;
        ASSERT_EQ(run.kinds.size(), c.sheetsUsed.size()) << c.name;
        for (std::size_t i = 0; i < run.kinds.size(); ++i)
            EXPECT_EQ(run.kinds[i].strips > 0 ? run.kinds[i].layout.furtherSheets + 1 : 0,
                      c.sheetsUsed[i])
                << c.name << " kind " << i;
        EXPECT_EQ(Summary(run, 9), "Área total: " + std::string(c.totalArea) + " m2") << c.name;
        EXPECT_EQ(Summary(run, 10), "Aproveitamento: " + std::string(c.yield) + "%") << c.name;
        EXPECT_FALSE(run.zeroStrip) << c.name;
    }
}

TEST(StripCut, TheFirstEdgeCaseInDetail)
{
    // The bare search for the first case: 7 strips fit, with 4 leftovers.
    const vor::StripSheetLayout found = vor::SearchStripLayout(27500, 18500, 10000, 6000, 10);
    EXPECT_EQ(found.strips, 7);
    EXPECT_EQ(found.leftovers, 4);
    const vor::StripRunResult run = vor::RunStripCut(10000, 6000, 10, {{27500, 18500, 10}});
    EXPECT_EQ(vor::RealToStr2(run.kinds[0].yield), "82.56");
    // The drawing scale comes from the first kind's sheet width, 27500.
    EXPECT_DOUBLE_EQ(run.scale, 100.0 / 27500 * 0.8);
    const std::vector<vor::CutListLine> summary = vor::StripSummaryLines(run, true);
    ASSERT_EQ(summary.size(), 11u);
    EXPECT_EQ(summary[1].text, "Dimensão: 1000.0 x 600.0");
    EXPECT_EQ(summary[2].text, "Área:0.6000 m2");
    EXPECT_EQ(summary[3].text, "Qtd de tiras necessárias: 10");
    EXPECT_EQ(summary[6], (vor::CutListLine{96, "Qtd tiras: 14", vor::RgbColor(0, 128, 0), false, 8}));
    EXPECT_EQ(summary[7].text, "Área tiras:8.4000 m2");
    EXPECT_EQ(summary[10].pointSize, 10);

    // With all eight display options, the lines start at offset 1, 13 apart, and the item height
    // grows by 13 per line shown. The default options show three lines. The layout count is 2,
    // furtherSheets + 1.
    vor::StripDisplayOptions all{true, true, true, true, true, true, true, true};
    const std::vector<vor::CutListLine> lines = vor::StripKindLines(run, 0, all, true);
    std::vector<std::string> texts;
    for (const vor::CutListLine& l : lines)
        texts.push_back(std::to_string(l.offset) + " " + l.text);
    EXPECT_EQ(texts, (Lines{"1 Montagem 1:", "14 Chapa: 2750.0 x 1850.0", "27 Área:5.0875 m2",
                            "40 Qtd tiras posicionadas: 7", "53 Área tiras:4.2000 m2",
                            "66 Qtd retalhos: 4", "79 Qtd desta montagem: 2",
                            "92 Aproveitamento: 82.56%"}));
    EXPECT_EQ(vor::StripKindItemHeight(run, 0, all), 53 + 10 + 13 * 8);
    EXPECT_EQ(vor::StripKindItemHeight(run, 0, vor::StripDisplayOptions{}), 53 + 10 + 13 * 3);
}

TEST(StripCut, AKindWithoutStripsIsDrawnRedAndSilver)
{
    // A kind that holds no strips turns the summary strip count red. Its own lines then show the
    // sheet in red and the rest in silver, and the scale is 0.
    const vor::StripRunResult run = vor::RunStripCut(10000, 6000, 10, {{5000, 5000, 3}});
    EXPECT_EQ(vor::StripSummaryLines(run, true)[6].colour, vor::kRed);
    EXPECT_EQ(vor::StripSummaryLines(run, true)[5].text, "Qtd montagens válidas: 0");
    vor::StripDisplayOptions d;
    d.stripCount = true;
    const std::vector<vor::CutListLine> lines = vor::StripKindLines(run, 0, d, true);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1].colour, vor::kRed);
    EXPECT_EQ(lines[2].text, "Qtd desta montagem: 0");
    EXPECT_EQ(lines[2].colour, vor::kSilver);
    EXPECT_EQ(lines[3].colour, vor::kSilver);
    EXPECT_DOUBLE_EQ(run.scale, 0.0);
}

TEST(StripCut, AZeroStripPlacesNothingAndIsFlaggedOnce)
{
    // A strip of width 0 is flagged and nothing is placed on either kind.
    const vor::StripRunResult run = vor::RunStripCut(0, 6000, 10, {{27500, 18500, 1}, {12200, 10000, 1}});
    EXPECT_TRUE(run.zeroStrip);
    EXPECT_EQ(run.stripsPlaced, 0);
    EXPECT_EQ(run.validLayouts, 0);
    // Strips of negative size fit nowhere.
    EXPECT_EQ(vor::SearchStripLayout(27500, 18500, -10, -10, 5).strips, 0);
}

TEST(StripCut, UntriedKindsShowTheSizeReadInThisRun)
{
    // The first kind alone covers all 3 strips, so the second is never tried. Its lines still show
    // the size passed to this run.
    const vor::StripRunResult run =
        vor::RunStripCut(10000, 6000, 3, {{30000, 6000, 10}, {12200, 10000, 5}});
    EXPECT_FALSE(run.kinds[1].tried);
    EXPECT_EQ(vor::StripKindLines(run, 1, {}, true).at(0).text, "Chapa: 1220.0 x 1000.0");
}

// On default options, the yields against two kinds fall in (0, 100], and the call returns false
// when not stopped. Sorting puts the highest yield first.
TEST(StripOptions, YieldsAndTheirOrder)
{
    vor::StripGeneration g = vor::GenerateStripOptions(vor::StripParametersOf({}));
    const std::vector<SheetKind> kinds = {{27500, 18500, 10}, {12200, 10000, 20}};
    EXPECT_FALSE(vor::ComputeOptionYields(g.options, kinds));
    for (const StripOption& o : g.options) {
        EXPECT_GT(o.yield, 0.0);
        EXPECT_LE(o.yield, 100.0);
    }
    vor::OrderOptionsByYield(g.options);
    EXPECT_TRUE(std::is_sorted(g.options.begin(), g.options.end(),
                               [](const StripOption& a, const StripOption& b) { return a.yield > b.yield; }));

    // Yields 50, -1, 70, 50 sort to options 3, 1, 4, 2: equal yields keep their order and -1 goes
    // last.
    std::vector<StripOption> four(4);
    const double yields[] = {50, -1, 70, 50};
    for (int i = 0; i < 4; ++i) {
        four[i].number = i + 1;
        four[i].yield = yields[i];
    }
    vor::OrderOptionsByYield(four);
    EXPECT_EQ((std::vector<int>{four[0].number, four[1].number, four[2].number, four[3].number}),
              (std::vector<int>{3, 1, 4, 2}));

    // No strips wanted: no sheet area, so no yield.
    std::vector<StripOption> none(1);
    // The option is left with its default strip count, so it gets no sheet area and its yield
    // stays -1.
    none[0].width = 1000;
    none[0].height = 1000;
    vor::ComputeOptionYields(none, kinds);
    EXPECT_DOUBLE_EQ(none[0].yield, -1.0);

    // A stop flag already set before the call leaves the first yield at -1.
    std::atomic<bool> stop{true};
    std::vector<StripOption> stopped = vor::GenerateStripOptions(vor::StripParametersOf({})).options;
    vor::ComputeOptionYields(stopped, kinds, &stop);
    EXPECT_DOUBLE_EQ(stopped[0].yield, -1.0);
}

// ---- Files ----------------------------------------------------------------------------------

class StripFilesTest : public ::testing::Test {
protected:
    // Each test gets its own installation, and the data folders are taken from its base directory.
    vortest::TestInstallation m_installation;
    vor::DataFolders m_folders = vor::MakeDataFolders(m_installation.base());
};

TEST_F(StripFilesTest, TheCutWritesTheGoldenStripLayoutAndDeletesTheNextFile)
{
    // An older layout 2 exists beforehand; writing the one-kind run must give file 1 and remove
    // file 2, the next number.
    WriteBytes(vor::LayoutFile(m_folders, 2, kMaterial), "old layout\r\n");
    const vor::StripRunResult run = vor::RunStripCut(10000, 6000, 10, {{27500, 18500, 10}});
    EXPECT_TRUE(vor::WriteStripLayoutFiles(m_folders, kMaterial, vor::StripRunLayouts(run)).empty());
    EXPECT_EQ(ReadBytes(vor::LayoutFile(m_folders, 1, kMaterial)),
              ReadBytes(fs::path(VOR_SOURCE_DIR) / "tests/optimiser/golden/layout_strip.MON"));
    EXPECT_FALSE(fs::exists(vor::LayoutFile(m_folders, 2, kMaterial)));

    const auto contents = vor::ReadLayoutFileContents(vor::LayoutFile(m_folders, 1, kMaterial));
    ASSERT_TRUE(contents);
    // The file has 12 lines: the sheet (type 0), 7 strips and 4 leftovers; the last line is type
    // 2.
    ASSERT_EQ(contents->lines.size(), 12u);
    EXPECT_EQ(contents->lines[0].type, 0);
    EXPECT_EQ(contents->lines[0].x, 1);
    EXPECT_EQ(contents->lines[0].length, 27500);
    EXPECT_EQ(contents->lines[6].description, "Tira_PCI");
    EXPECT_EQ(contents->lines[6].length, 6000);  // the turned strip
    EXPECT_EQ(contents->lines[11].type, 2);
}

TEST_F(StripFilesTest, NoValidLayoutWritesNoFileAndDeletesFileOne)
{
    // When no kind holds a strip, no layout is written and an old file 1 is removed.
    WriteBytes(vor::LayoutFile(m_folders, 1, kMaterial), "old layout\r\n");
    const vor::StripRunResult run = vor::RunStripCut(10000, 6000, 10, {{5000, 5000, 3}});
    EXPECT_TRUE(vor::WriteStripLayoutFiles(m_folders, kMaterial, vor::StripRunLayouts(run)).empty());
    EXPECT_FALSE(fs::exists(vor::LayoutFile(m_folders, 1, kMaterial)));
}

TEST_F(StripFilesTest, AnEmptyMiddleKindIsLayoutThreeInTheListAndFileTwo)
{
    // The middle kind (500 x 500) holds nothing. The 3000 x 600 kind takes the 3 strips left after
    // the first kind's 7. It is listed as layout 3 but written as file 2, and no file 3 remains.
    const vor::StripRunResult run =
        vor::RunStripCut(10000, 6000, 20, {{27500, 18500, 1}, {5000, 5000, 1}, {30000, 6000, 1}});
    vor::StripDisplayOptions d;
    d.layoutNumber = true;
    EXPECT_EQ(vor::StripKindLines(run, 2, d, true).at(0).text, "Montagem 3:");
    vor::WriteStripLayoutFiles(m_folders, kMaterial, vor::StripRunLayouts(run));
    const auto second = vor::ReadLayoutFileContents(vor::LayoutFile(m_folders, 2, kMaterial));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->lines[0].length, 30000);
    EXPECT_EQ(second->lines.size(), 4u);  // the sheet and three strips
    EXPECT_FALSE(fs::exists(vor::LayoutFile(m_folders, 3, kMaterial)));
}

TEST_F(StripFilesTest, RebuiltPieceTableOfThreeOptionsOneSelected)
{
    // Three options, with only the second selected. The table must match the golden bytes, and the
    // description file gets the PCB and PED values.
    std::vector<StripOption> options =
        vor::GenerateStripOptions(vor::StripParametersOf({})).options;
    options.resize(3);
    options[1].selected = true;
    const fs::path table = vor::OrderTableFile(m_folders, kOrder, true);
    const fs::path description = vor::ProjectDescriptionFile(m_folders, kOrder);
    vor::ProjectDescription d;
    d.description = "Placas";
    d.pcb.boardWidth = "100";
    vor::SaveStripOrder(table, description, options, "99010", kOrder, d, "01/02/26  10:00:00", true);
    EXPECT_EQ(ReadBytes(table),
              ReadBytes(fs::path(VOR_SOURCE_DIR) / "tests/orders/golden/strip_piece_table.TAB"));
    const vor::IniFile written(description);
    EXPECT_EQ(written.ReadString("PCB", "L_PCI", ""), "100");
    EXPECT_EQ(written.ReadString("PED", "CAMPO1", ""), "Placas");
}

TEST_F(StripFilesTest, OkWithoutOptionsKeepsThePieceTableAndWritesTheDescription)
{
    // With no options, the existing piece table keeps its bytes, while the description is still
    // written.
    const fs::path table = vor::OrderTableFile(m_folders, kOrder, true);
    const fs::path description = vor::ProjectDescriptionFile(m_folders, kOrder);
    const std::string before = Crlf({"1      1      2    500    300      5 Porta 7"});
    WriteBytes(table, before);
    vor::ProjectDescription d;
    d.pcb.wantedBoards = "96";
    vor::SaveStripOrder(table, description, {}, "99010", kOrder, d, "01/02/26  10:00:00", true);
    EXPECT_EQ(ReadBytes(table), before);
    EXPECT_EQ(vor::IniFile(description).ReadString("PCB", "QTD_DESEJADA", ""), "96");
}

TEST_F(StripFilesTest, ASuccessfulCutLeavesTheSelectionsOfAFinishedCalculation)
{
    // The last-calc file and the material list start with other content. Marking the cut writes
    // only order 7 and this material, each followed by CR LF, and removes the last-calc file. The
    // selection then holds this material at index 1.
    WriteBytes(vor::LastCalcMaterialsFile(m_folders), std::string(8, '\1'));
    WriteBytes(vor::CalcMaterialsTextFile(m_folders), Crlf({"5", "6"}));
    vor::SetStripCalculated(m_folders, kOrder, kMaterial);
    EXPECT_EQ(ReadBytes(vor::CalcOrdersFile(m_folders)), "7\r\n");
    EXPECT_EQ(ReadBytes(vor::CalcMaterialsTextFile(m_folders)), "99010\r\n");
    vor::MaterialSelection selection;
    vor::LoadMaterialsUsed(m_folders, selection);
    ASSERT_EQ(selection.count, 1);
    EXPECT_EQ(selection.entries[1].code, kMaterial);
    EXPECT_FALSE(fs::exists(vor::LastCalcMaterialsFile(m_folders)));
}

TEST_F(StripFilesTest, VisualizaWritesItsKeysAndKeepsTheOthers)
{
    // The file starts with keys that the view record must not touch, in both sections.
    const fs::path file = vor::CalcDataFile(m_folders);
    WriteBytes(file, Crlf({"[DADOS_ULT_CALC]", "STATUS=3", "PEDIDOS=1, 2", "TEMPO_CALC=00:01:02",
                           "[DADOS_CONF_CALC]", "TIPO_CALC=2"}));
    vor::IniFile ini(file);
    platform::LocalTime now;
    now.day = 3;
    now.month = 2;
    now.year = 2026;
    now.hour = 9;
    now.minute = 5;
    now.second = 7;
    // The record writes the order, the selected and placed counts, the start date as dd/mm/yy, the
    // time and S_STATUS Ok. STATUS and TEMPO_CALC keep their earlier values.
    vor::WriteStripViewRecord(ini, kOrder, 400, 408, now);
    const vor::IniFile back(file);
    EXPECT_EQ(back.ReadString("DADOS_ULT_CALC", "PEDIDOS", ""), "7");
    EXPECT_EQ(back.ReadString("DADOS_ULT_CALC", "PECAS_SELECIONADAS", ""), "400");
    EXPECT_EQ(back.ReadString("DADOS_ULT_CALC", "PECAS_POSICIONADAS", ""), "408");
    EXPECT_EQ(back.ReadString("DADOS_ULT_CALC", "DATA_INI_CALC", ""), "03/02/26");
    EXPECT_EQ(back.ReadString("DADOS_ULT_CALC", "HORA_INI_CALC", ""), "09:05:07");
    EXPECT_EQ(back.ReadString("DADOS_ULT_CALC", "S_STATUS", ""), "Ok");
    EXPECT_EQ(back.ReadString("DADOS_ULT_CALC", "STATUS", ""), "3");
    EXPECT_EQ(back.ReadString("DADOS_ULT_CALC", "TEMPO_CALC", ""), "00:01:02");
    EXPECT_EQ(back.ReadString("DADOS_CONF_CALC", "TIPO_CALC", ""), "2");
}

TEST_F(StripFilesTest, TabSettingsDefaultsAndRoundTrip)
{
    vor::IniFile ini(m_installation.iniDir() / "VL_.INI");
    // Reading the installation's VL_.INI here gives exactly the default settings.
    const vor::StripTabSettings defaults = vor::ReadStripTabSettings(ini);
    EXPECT_EQ(defaults, vor::StripTabSettings{});
    vor::StripTabSettings s;
    s.sheetOrder = vor::SheetKindOrder::SmallestFirst;
    s.orderByYield = false;
    s.display.layoutNumber = true;
    s.display.yield = false;
    s.display.dimensions = false;  // not stored
    vor::WriteStripTabSettings(ini, s);
    // The dimensions option is not written, so it reads back as its default, true. Choosing
    // SmallestFirst leaves CHP_PEQU at "1".
    vor::StripTabSettings expected = s;
    expected.display.dimensions = true;
    EXPECT_EQ(vor::ReadStripTabSettings(vor::IniFile(m_installation.iniDir() / "VL_.INI")), expected);
    EXPECT_EQ(vor::IniFile(m_installation.iniDir() / "VL_.INI").ReadString("CALC_PCB", "CHP_PEQU", ""), "1");
}

}  // namespace
