// Times the layout search on a seeded 20-line workshop job (2750 x 1830 mm,
// kerf 4 mm, borders 10 mm) and prints attempts per second, the yield and a
// digest of every committed layout, so that two builds can be shown to lay
// out alike. Then times whole materials on every core.
// Usage: optimiser_bench [seed] [--search-only] [--repeat N]
// --search-only runs each search once and skips the whole materials, for an
// instruction count under callgrind that does not depend on the timing;
// --repeat N runs each search N times (the rate is over all of them).

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <limits>
#include <memory>
#include <string>
#include <system_error>

#include "tests/support/layout_checks.h"
#include "tests/support/seeded_pick.h"
#include "vorplan/common/conversions.h"
#include "vorplan/optimiser/calc_options.h"
#include "vorplan/optimiser/input_loading.h"
#include "vorplan/optimiser/layout_search.h"
#include "vorplan/optimiser/material_calculation.h"
#include "vorplan/optimiser/placement.h"
#include "vorplan/optimiser/working_data.h"

namespace {

struct Line {
    std::int32_t length, width, quantity;
};

// Figures of one trial; `left` is what remains of `totalPieces` when the layout loop ends, so it
// is 0 once every piece has been placed.
struct Outcome {
    long long attempts = 0;
    long long layouts = 0;
    long long sheets = 0;
    double yield = 0;
    double seconds = 0;
    long long left = 0;
    std::vector<vortest::CheckedLayout> committed;
    std::uint64_t digest = 0;  // over every committed element
};

// Writes at most 16 digits, which is the most a 64-bit value needs in base 16, so the 16-byte
// range always suffices. The string is built from the returned end pointer, so no terminator is
// written. `std::to_chars` gives lowercase digits without leading zeros.
std::string Hex(std::uint64_t value)
{
    char text[17];
    const auto [end, ec] = std::to_chars(text, text + 16, value, 16);
    return std::string(text, end);
}

// One trial as the material's state machine runs it, with ordering window 1
// (keys 1 and 2 at every entry), T = 0 and M = 0.
Outcome RunTrial(const vor::CalcOptions& options, const std::vector<Line>& lines)
{
    auto work = std::make_unique<vor::OptimiserWork>();
    vor::OptimiserWork& w = *work;
    // Stock entries are 1-based: the count is raised before the store, so the first sheet lands at
    // the index the entry loop below starts from. Sizes are in tenths of a millimetre, so 27500 x
    // 18300 is the 2750 x 1830 mm sheet.
    w.stock.entries[++w.stock.count] = {27500, 18300, vor::kInfiniteSheetQuantity, 1};
    std::int32_t smallest = std::numeric_limits<std::int32_t>::max();
    for (const Line& l : lines) {
        // A piece's code is its 1-based line number, the same numbering the check in `main` gives
        // each line, so validation can match pieces to lines.
        w.pieces.Append({static_cast<std::int32_t>(w.pieces.count + 1), l.length, l.width,
                         l.quantity});
        w.totalPieces += l.quantity;
        // Takes both sides of each line in millimetres. A line of 4500 x 1200 tenths offers 450
        // and 120, and the minimum over all lines is kept.
        smallest = std::min({smallest, l.length / 10, l.width / 10});  // millimetres at first
    }
    w.smallestDimension = smallest;
    w.status.Set(vor::MachineState::Running);
    w.best.Reset();
    const vor::PlacementSettings placement = vor::MakePlacementSettings(options);

    std::vector<vortest::CheckedLayout> committed;
    vortest::Digest digest;
    const auto start = std::chrono::steady_clock::now();
    // Each layout number tries every stock entry with keys 1 and 2, and stops as soon as the
    // status leaves Running. The best layout found is then committed, copied and mixed into the
    // digest before `best` is reset for the next number.
    for (w.layoutNumber = 1; w.layoutNumber <= vor::kLayoutLimit; ++w.layoutNumber) {
        for (w.currentEntry = 1; w.currentEntry <= w.stock.count; ++w.currentEntry)
            for (int key = 1; key <= 2 && w.status.IsRunning(); ++key)
                vor::RunLayoutStep(w, options, placement, key);
        // No piece fitted on any entry, or the search stopped: nothing is committed for this
        // number and the trial ends.
        if (!w.status.IsRunning() || w.best.pieces == 0)
            break;
        vor::CommitBest(w);
        // Copied after `CommitBest` and before the reset at the end of the loop, while `best`
        // still holds the layout just committed.
        committed.push_back(vortest::ElementsOf(w.best));
        // Elements are 1-based up to `count`. Six values per element are mixed in a fixed order,
        // so a change in any element's type, code, position or size changes the digest.
        for (long e = 1; e <= w.best.count; ++e) {
            const vor::LayoutElement& el = w.best.elements[e];
            for (std::int64_t v : {std::int64_t{static_cast<std::int32_t>(el.type)},
                                   std::int64_t{el.code}, std::int64_t{el.x}, std::int64_t{el.y},
                                   std::int64_t{el.length}, std::int64_t{el.height}})
                digest.Mix(v);
        }
        // Stops once no piece is left, so no empty layout is searched.
        if (w.totalPieces <= 0)
            break;
        w.best.Reset();
    }
    Outcome out;
    // The time covers the search together with the commits, copies and digest mixing, but not the
    // setup above.
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    out.attempts = w.search.totalAttempts;
    out.layouts = w.statistics.distinctLayouts;
    out.sheets = w.statistics.sheetsUsed;
    // Yield is a percentage of sheet area: 400 used of 500 gives 80. With no sheet area it is 0,
    // so there is no division by zero.
    out.yield = w.statistics.sheetArea > 0 ? static_cast<double>(w.statistics.usedArea) /
                                                 static_cast<double>(w.statistics.sheetArea) * 100
                                           : 0;
    out.left = w.totalPieces;
    out.committed = std::move(committed);
    out.digest = digest.Value();
    return out;
}

// One whole material as the calculation runs it: every planned trial, then
// the final run that repeats the best one.
void TimeWholeMaterial(const std::vector<Line>& lines)
{
    vor::MaterialInput input;
    // The sheet is given both in millimetres and in tenths, and each piece likewise (`l.length /
    // 10` alongside `l.length`). Line numbers start at 1.
    input.sheets.push_back({1, vor::kMaxLineQuantity, 2750, 1830, 27500, 18300});
    long lineNumber = 1;
    for (const Line& l : lines)
        input.pieces.push_back({lineNumber++, l.quantity, l.length / 10, l.width / 10, l.length,
                                l.width});
    // Each calculation type gets fresh options, work and result, so nothing carries from one
    // material run into the next.
    for (vor::CalcType type : {vor::CalcType::Fast, vor::CalcType::Complete, vor::CalcType::Intensive}) {
        vor::CalcOptions options;
        options.calcType = type;
        options.calcTypeIndex = static_cast<int>(type);
        options.type = vor::ParametersOf(type);
        // Borders of 100 and kerf of 40 are in tenths: the 10 mm and 4 mm of the trials in `main`.
        options.sheetBorders = {100, 100, 100, 100};
        options.material.kerf = 40;
        options.material.code = 1;
        vor::RunFlags flags;
        vor::MaterialCalcRequest request;
        request.options = &options;
        request.input = &input;
        request.flags = &flags;
        auto work = std::make_unique<vor::OptimiserWork>();
        auto result = std::make_unique<vor::MaterialCalcResult>();
        const auto start = std::chrono::steady_clock::now();
        vor::CalculateMaterial(request, *work, *result);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The names are padded to nine characters so the printed columns line up.
        const char* name = type == vor::CalcType::Fast       ? "Rapido   "
                           : type == vor::CalcType::Complete ? "Completo "
                                                             : "Intensivo";
        // "NO" means the final run did not reproduce the layouts of the best trial.
        std::cout << "whole material " << name << ": trials " << result->trialsRun << " of "
                  << result->plannedTrials << " + final run, " << vor::FormatFixed(seconds, 3) << " s, layouts "
                  << result->finalResult.distinctLayouts << ", sheets "
                  << result->finalResult.sheetsUsed << ", yield "
                  << vor::FormatFixed(result->finalResult.yield, 2) << " %, final == best "
                  << (vor::SameLayouts(result->bestLayouts, result->finalLayouts) ? "yes" : "NO")
                  << ", status text " << static_cast<int>(result->status.text) << "\n";
    }
}

}  // namespace

int main(int argc, char** argv)
{
    unsigned seed = 20;
    bool searchOnly = false;
    int repeat = 1;
    // Any argument other than the two flags is read as the seed. `from_chars` leaves the target
    // unchanged on text that is not a number, so a stray word keeps seed 20. A trailing "--repeat"
    // without a count falls to the seed branch and changes nothing.
    for (int a = 1; a < argc; ++a) {
        const std::string arg = argv[a];
        if (arg == "--search-only") {
            searchOnly = true;
        } else if (arg == "--repeat" && a + 1 < argc) {
            const std::string count = argv[++a];
            std::from_chars(count.data(), count.data() + count.size(), repeat);
        } else {
            std::from_chars(arg.data(), arg.data() + arg.size(), seed);
        }
    }
    vortest::SeededPick pick(seed);
    std::vector<Line> lines;
    std::int64_t pieceArea = 0;
    for (int i = 0; i < 20; ++i) {
        // Sides are picked in millimetres and scaled by 10 to tenths, matching the sheet and kerf
        // units.
        lines.push_back({pick(100, 1200) * 10, pick(100, 900) * 10, pick(1, 20)});
        // The sum needs 64 bits: one line of 12000 x 9000 tenths with quantity 20 already gives
        // 2.16e9, past the `int32` range.
        pieceArea += std::int64_t{lines.back().length} * lines.back().width * lines.back().quantity;
    }
    // Piece area over gross sheet area, ignoring borders and kerf, so no layout can use fewer
    // sheets than this.
    const double bound = static_cast<double>(pieceArea) / (27500.0 * 18300.0);

    std::cout << "optimiser_bench: 20 lines, seed " << seed << ", sheet 2750 x 1830, kerf 4, "
              << "borders 10, lower bound " << vor::FormatFixed(bound, 2) << " sheets\n";
    // Four runs, Fast and Intensive each with rotation on and off. Complete is timed only in the
    // whole-material part.
    for (vor::CalcType type : {vor::CalcType::Fast, vor::CalcType::Intensive}) {
        for (bool rotation : {true, false}) {
            vor::CalcOptions options;
            options.calcType = type;
            options.type = vor::ParametersOf(type);
            options.rotation =
                rotation ? vor::RotationChoice::Allowed : vor::RotationChoice::NotAllowed;
            options.sheetBorders = {100, 100, 100, 100};
            options.material.kerf = 40;
            options.material.minimumStrip = 0;
            // Short runs are repeated so the rate rests on at least 0.3 s.
            const Outcome o = RunTrial(options, lines);
            double seconds = o.seconds;
            long long attempts = o.attempts;
            // Runs `repeat - 1` extra times, and without --search-only also keeps going while the
            // summed time is under 0.3 s, up to 1000 runs. A run of 0.1 s thus runs three times in
            // all; with --search-only and no --repeat it runs once.
            for (int run = 1; run < repeat || (!searchOnly && seconds < 0.3 && run < 1000); ++run) {
                const Outcome again = RunTrial(options, lines);
                seconds += again.seconds;
                attempts += again.attempts;
            }
            const double rate = seconds > 0 ? static_cast<double>(attempts) / seconds : 0;

            // Every layout must be sound before its figures mean anything.
            vortest::CheckInput check;
            // The check uses the effective borders and the rotation rule from the same options the
            // search had.
            check.borders = options.EffectiveSheetBorders();
            check.kerf = options.material.kerf;
            check.mayRotate = options.RotationAllowed();
            for (std::size_t i = 0; i < lines.size(); ++i)
                check.pieces.push_back({static_cast<int>(i + 1), lines[i].length, lines[i].width,
                                        lines[i].quantity});
            // Sheet code 1 with unlimited quantity mirrors the single stock entry of the trial.
            check.sheets.push_back({1, vor::kInfiniteSheetQuantity});
            const std::vector<std::string> faults = vortest::ValidateLayouts(o.committed, check);
            int stages = 0;
            for (const vortest::CheckedLayout& layout : o.committed) {
                std::vector<vortest::CheckedElement> pieces;
                for (const vortest::CheckedElement& e : layout)
                    if (e.type == 1)
                        pieces.push_back(e);
                stages = std::max(stages, vortest::GuillotineStages(pieces, check.kerf));
            }
            std::cout << (type == vor::CalcType::Fast ? "Rapido   " : "Intensivo")
                      << (rotation ? " rotation on " : " rotation off") << ": attempts "
                      << o.attempts << ", " << vor::FormatFixed(o.seconds, 3) << " s, "
                      << vor::FormatFixed(rate, 0) << " attempts/s, layouts " << o.layouts << ", sheets "
                      << o.sheets << ", yield " << vor::FormatFixed(o.yield, 2) << " %, left " << o.left
                      << ", stages " << stages << ", digest " << Hex(o.digest) << ", "
                      << (faults.empty() ? std::string("valid") : "INVALID: " + faults.front())
                      << "\n";
            // The faulty run's line, with its first fault, is printed before this exit. The
            // remaining runs and the whole materials are skipped.
            if (!faults.empty())
                return 1;
        }
    }
    if (!searchOnly)
        TimeWholeMaterial(lines);
    return 0;
}
