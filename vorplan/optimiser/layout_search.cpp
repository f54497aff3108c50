/*
 * Searches layouts of the current stock entry and commits the best one. RunLayoutStep sorts the
 * pieces by a numbered key and then runs attempts over passes, criteria, sheet turns, split
 * variants, cut directions and preference-bit patterns. Each attempt prepares and fills the sheet
 * through PrepareSheet and FillSheet, and ScoreAttempt copies a better result into work.best.
 * Piece quantities are saved before each attempt and restored after it, so attempts never use up
 * pieces. CommitBest then repeats the best layout as often as the pieces and sheets allow, updates
 * the statistics, hands the layout to a writer and subtracts what it used.
 */
#include "vorplan/optimiser/layout_search.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "vorplan/optimiser/sheet_preparation.h"

namespace vor {

namespace {

// The starting bound for the repetition minimum in CommitBest.
constexpr long kRepetitionStart = 32100;
// A progress report is made after every kProgressEvery attempts in total, counted across steps.
constexpr long kProgressEvery = 2000;
// Under free order, entries other than the preferred one have their score scaled by this.
constexpr double kOtherEntryFactor = 0.8;
// The sheet factor never falls below this, however far down the stock list an entry is.
constexpr double kLowestFactor = 0.5;

enum class Direction { Decreasing, Increasing, ById };

struct SortKey {
    // Which piece measure KeyValue returns.
    int base = 1;  // 0..10
    Direction direction = Direction::Decreasing;
};

SortKey KeyOf(int key)
{
    // Key 0 sorts by id, which restores the reading order.
    if (key == 0)
        return {0, Direction::ById};
    int base = 1;  // 31 and above, and any key outside the table, sort by area
    if (key >= 1 && key <= 30)
        base = (key - 1) % 10 + 1;
    return {base, base >= 9 ? Direction::Increasing : Direction::Decreasing};
}

double KeyValue(const Piece& p, int base)
{
    // Everything is in doubles, so products of 32-bit sizes and quantities cannot overflow.
    const double length = p.length;
    const double width = p.width;
    const double area = length * width;
    const double quantity = p.quantity;
    const double spread = length > width ? length - width : width - length;
    switch (base) {
    case 2:
        return width;
    case 3:
        return length;
    case 4:
        return length + width;
    case 5:
        return area + quantity;
    case 6:
        return area * quantity;
    case 7:
        return quantity * length;
    case 8:
        return quantity * width;
    case 9:
        return quantity * spread;
    case 10:
        return quantity * spread + area;
    default:
        return area;
    }
}

// The value the key sorts a piece by; ids are exact in a double.
double SortValue(const Piece& p, const SortKey& key)
{
    return key.direction == Direction::ById ? p.id : KeyValue(p, key.base);
}

// True when the key puts a piece of value `later` before one of value
// `earlier`: the adjacent-exchange sort exchanges only then, so equal keys
// keep their order.
bool GoesFirst(double later, double earlier, const SortKey& key)
{
    return key.direction == Direction::Decreasing ? later > earlier : later < earlier;
}

void Exchange(PieceList& pieces, long first, long second)
{
    // Only the upper index is checked; an exchange past the end of the list is ignored.
    if (second > pieces.count)
        return;
    std::swap(pieces.pieces[first], pieces.pieces[second]);
}

double PlainYield(std::int64_t usedArea, std::int64_t sheetArea)
{
    // A percentage of used area: 3 used on a sheet of 4 gives 75. An empty sheet gives 0.
    if (sheetArea <= 0)
        return 0;
    return static_cast<double>(usedArea) / static_cast<double>(sheetArea) * 100.0;
}

void ClearPreferenceBits(AttemptState& attempt)
{
    for (long p = 1; p <= kPreferenceBitsUsed; ++p)
        attempt.preferenceBits[p] = 0;
}

// Attempt j of a combination then uses the binary digits of j - 1, bit 1 lowest.
void IncreasePreferenceBits(AttemptState& attempt)
{
    // A binary counter: bits 1,0 become 0,1. Once every used bit is 1, the next increase clears
    // them all.
    for (long p = 1; p <= kPreferenceBitsUsed; ++p) {
        if (++attempt.preferenceBits[p] < 2)
            return;
        attempt.preferenceBits[p] = 0;
    }
}

}  // namespace

void SortPieces(PieceList& pieces, int key, bool extraPiecePresent)
{
    // With extra production the last piece is left out of the sort and stays last.
    const long n = extraPiecePresent ? pieces.count - 1 : pieces.count;
    const SortKey sortKey = KeyOf(key);
    // Insertion with the same strict test as the adjacent-exchange sort gives
    // the same order, in fewer steps; each piece's value is worked out once.
    for (long i = 1; i <= n; ++i)
        pieces.sortValues[i] = SortValue(pieces.pieces[i], sortKey);
    for (long i = 2; i <= n; ++i) {
        const double value = pieces.sortValues[i];
        // A piece that is not ahead of its neighbour is already in place, so lists that are
        // already sorted cost one comparison per piece.
        if (!GoesFirst(value, pieces.sortValues[i - 1], sortKey))
            continue;
        const Piece moving = pieces.pieces[i];
        long j = i - 1;
        while (j >= 1 && GoesFirst(value, pieces.sortValues[j], sortKey)) {
            pieces.pieces[j + 1] = pieces.pieces[j];
            pieces.sortValues[j + 1] = pieces.sortValues[j];
            --j;
        }
        pieces.pieces[j + 1] = moving;
        pieces.sortValues[j + 1] = value;
    }

    // Fixed exchanges after the sort turn one measure into several orders. Key 31 turns A,B,C into
    // B,A,C and then B,C,A. Key 33, and keys outside these ranges, get no exchange.
    if (key >= 11 && key <= 20) {
        Exchange(pieces, 1, 2);
    } else if (key >= 21 && key <= 30) {
        Exchange(pieces, 2, 3);
    } else if (key == 31) {
        Exchange(pieces, 1, 2);
        Exchange(pieces, 2, 3);
    } else if (key == 32) {
        Exchange(pieces, 2, 3);
        Exchange(pieces, 3, 4);
    } else if (key == 34) {
        Exchange(pieces, 1, 2);
        Exchange(pieces, 3, 4);
    } else if (key == 35) {
        Exchange(pieces, 3, 4);
    }
}

double SheetFactor(const CalcOptions& options, long entry, int preferredEntry)
{
    // Under free order all entries score alike, unless a preferred entry is set: then every other
    // entry scores 0.8.
    if (options.sheetOrder == SheetOrder::Free) {
        if (preferredEntry > 0 && entry != preferredEntry)
            return kOtherEntryFactor;
        return 1.0;
    }
    // With a step of 0.05, entry 4 gets 0.8, and entry 20 would get 0, so it is held at 0.5.
    const double factor = 1.0 - static_cast<double>(entry) * options.sheetFactorStep;
    return factor < kLowestFactor ? kLowestFactor : factor;
}

int ScoreAttempt(OptimiserWork& work, double factor)
{
    const AttemptState& attempt = work.attempt;
    const BestLayout& best = work.best;
    // Factored score against the best's plain yield, as the search always did.
    const double score =
        work.stepSheetArea > 0 ? PlainYield(attempt.usedArea, work.stepSheetArea) * factor : 0.0;
    int criterion = 0;
    // Criterion 1 is a higher score; 2 is an equal score with fewer pieces placed; 3 is equal
    // score and pieces with a shorter cut. Scores are compared exactly, and 0 leaves the best
    // untouched.
    if (score > best.score)
        criterion = 1;
    else if (score == best.score && attempt.placedCount < best.pieces)
        criterion = 2;
    else if (score == best.score && attempt.placedCount == best.pieces &&
             attempt.cutLength < best.cutLength)
        criterion = 3;
    if (criterion != 0)
        StoreBest(work);
    return criterion;
}

void StoreBest(OptimiserWork& work)
{
    const AttemptState& attempt = work.attempt;
    BestLayout& best = work.best;
    // Stores the entry being searched, which CommitBest later reads back through best.stockEntry.
    const StockEntry& entry = work.stock.entries[work.currentEntry];
    const bool turned = work.search.turnSheet == 1;

    best.pieces = attempt.placedCount;
    best.usedArea = attempt.usedArea;
    best.cutLength = attempt.cutLength;
    best.sheetArea = work.stepSheetArea;
    best.stockEntry = work.currentEntry;
    best.score = PlainYield(attempt.usedArea, work.stepSheetArea);

    // The element list is rebuilt from scratch: element 1 is the sheet, then the pieces, then the
    // discarded rectangles.
    best.count = 0;
    // Past the table's room nothing more is stored; status text 400 is set long before.
    auto append = [&](const LayoutElement& element) {
        if (best.count < kElementTableSize)
            best.Append(element, work.status);
    };
    append({ElementType::Sheet, entry.code, 0, 0, entry.length, entry.width});
    for (long i = 1; i <= attempt.placedCount; ++i) {
        const PlacedPiece& p = attempt.placed[i];
        // On a turned sheet, coordinates and sizes are swapped back, so every element is given in
        // the sheet's untouched orientation.
        if (turned)
            append({ElementType::Piece, p.id, p.y, p.x, p.width, p.length});
        else
            append({ElementType::Piece, p.id, p.x, p.y, p.length, p.width});
    }
    for (long i = 1; i <= attempt.discardedCount; ++i) {
        const Rectangle& r = attempt.discarded[i];
        // Discarded rectangles are numbered 1.. in their code column.
        const auto number = static_cast<std::int32_t>(i);
        if (turned)
            append({ElementType::Discarded, number, r.y, r.x, r.height, r.length});
        else
            append({ElementType::Discarded, number, r.x, r.y, r.length, r.height});
    }
}

long AttemptsPerStep(const CalcOptions& options, long distinctPieces)
{
    const CalcTypeParameters& type = options.type;
    // The same counts RunLayoutStep loops over: one pass and one criterion with fewer than two
    // distinct pieces, two turns with rotation, and two split variants and two cut directions. For
    // example, 3 passes, 2 criteria, rotation and 8 attempts give 3·2·2·2·2·8 = 384.
    const bool fullSearch = distinctPieces >= 2;
    const long passes = fullSearch ? type.passes : 1;
    const long criteria = fullSearch ? type.criteria : 1;
    const long turns = options.RotationAllowed() ? 2 : 1;
    return passes * criteria * turns * 2 * 2 * type.Attempts();
}

void RunLayoutStep(OptimiserWork& work, const CalcOptions& options,
                   const PlacementSettings& placement, int key, const SearchCallbacks& callbacks,
                   bool piecesSorted)
{
    PieceList& pieces = work.pieces;
    // A caller that has already sorted with this key can skip the sort.
    if (!piecesSorted)
        SortPieces(pieces, key, work.extraProduction);
    const long n = pieces.count;
    for (long i = 1; i <= n; ++i) {
        // `repetition` keeps the step's starting quantities for CommitBest, and `working` is the
        // copy that attempts may use up.
        pieces.repetition[i] = pieces.pieces[i].quantity;
        pieces.working[i] = pieces.pieces[i].quantity;
    }
    const StockEntry& entry = work.stock.entries[work.currentEntry];
    // Set even when the entry has no sheets left, so the score and the stored best read this
    // step's area.
    work.stepSheetArea = std::int64_t{entry.length} * entry.width;
    SearchState& search = work.search;
    search.attemptCount = 0;

    // The attempt count is already zero, so a used-up entry reports no attempts.
    if (entry.quantity == 0)
        return;

    const CalcTypeParameters& type = options.type;
    const bool fullSearch = n >= 2;
    const int passes = fullSearch ? type.passes : 1;
    const int criteria = fullSearch ? type.criteria : 1;
    const int turns = placement.rotationAllowed ? 2 : 1;
    const long attempts = type.Attempts();
    const double factor = SheetFactor(options, work.currentEntry, work.trial.preferredEntry);
    AttemptState& attempt = work.attempt;
    // Holds the last cut limit since the previous report; it is cleared after each report.
    std::int32_t cutLimitLength = 0;

    for (int pass = 1; pass <= passes; ++pass) {
        for (int criterion = 1; criterion <= criteria; ++criterion) {
            search.pass = pass;
            search.criterion = criterion;
            // Cleared here only: the flag carries over from one attempt to the next.
            search.alternation = false;
            for (int a = 0; a < turns; ++a) {
                for (int b = 0; b <= 1; ++b) {
                    for (int c = 0; c <= 1; ++c) {
                        search.turnSheet = a;
                        search.splitVariant = b;
                        search.cutDirection = c;
                        // Every turn, split and cut combination starts its attempts from all-zero
                        // preference bits.
                        ClearPreferenceBits(attempt);
                        // Once the status stops running, each remaining combination runs no
                        // attempts, so the step ends quickly.
                        for (long j = 1; j <= attempts && work.status.IsRunning(); ++j) {
                            search.attemptNumber = j;
                            pieces.saved.CopyFirst(pieces.working, n);
                            attempt.ResetCounters();
                            PrepareSheet(entry, a == 1, options, pieces, attempt, work.status);
                            const FillResult fill = FillSheet(work, placement);
                            // Restored so the next attempt starts from the same quantities; only
                            // CommitBest subtracts pieces.
                            pieces.working.CopyFirst(pieces.saved, n);
                            if (fill.cutLimitApplied)
                                cutLimitLength = fill.cutLimitLength;

                            ++search.attemptCount;
                            ++search.totalAttempts;
                            if (search.totalAttempts % kProgressEvery == 0 && callbacks.progress) {
                                callbacks.progress({search.totalAttempts, search.attemptCount,
                                                    work.layoutNumber, work.currentEntry, key,
                                                    cutLimitLength});
                                cutLimitLength = 0;
                            }

                            // Scoring after the progress report means a report reflects the best
                            // as it was before this attempt.
                            const int decided = ScoreAttempt(work, factor);
                            if (decided != 0 && callbacks.newBest)
                                callbacks.newBest({work.best.score, work.best.pieces,
                                                   work.best.cutLength, decided, work.currentEntry,
                                                   key, search.attemptCount});
                            IncreasePreferenceBits(attempt);
                        }
                    }
                }
            }
        }
    }
}

TempLayoutWriter TempLayoutFileWriter(const DataFolders& folders, long long material)
{
    // Folders and material are captured by value, so the writer can outlive its arguments.
    return [folders, material](long layoutNumber, const BestLayout& layout) {
        return WriteTempLayoutFile(folders, layoutNumber, material, layout);
    };
}

CommitResult CommitBest(OptimiserWork& work, const TempLayoutWriter& writer)
{
    BestLayout& best = work.best;
    PieceList& pieces = work.pieces;
    const long n = pieces.count;
    CommitResult result;

    // Occurrences per position, counted in the attempt copy.
    std::vector<long> positionOfId(static_cast<std::size_t>(n) + 1, 0);
    long extraPosition = 0;
    for (long i = 1; i <= n; ++i) {
        // `working` is reused to count how often each position occurs in the best layout. Element
        // codes that map to no piece are not counted.
        pieces.working[i] = 0;
        const std::int32_t id = pieces.pieces[i].id;
        if (id >= 1 && id <= n)
            positionOfId[static_cast<std::size_t>(id)] = i;
        else if (id == -1)
            extraPosition = i;
    }
    for (long e = 1; e <= best.count; ++e) {
        const LayoutElement& element = best.elements[e];
        if (element.type != ElementType::Piece)
            continue;
        long position = 0;
        if (element.code >= 1 && element.code <= n)
            position = positionOfId[static_cast<std::size_t>(element.code)];
        else if (element.code == -1)
            position = extraPosition;
        if (position != 0)
            ++pieces.working[position];
    }

    long repetitions = kRepetitionStart;
    bool holdsPiece = false;
    for (long i = 1; i <= n; ++i) {
        const std::int32_t occurrences = pieces.working[i];
        if (occurrences <= 0)
            continue;
        holdsPiece = true;
        // Each piece limits the repeats to what it has for every occurrence. A piece with quantity
        // 10 placed 3 times allows 3, and one with 5 placed once allows 5, so the layout can be
        // laid 3 times.
        repetitions = std::min<long>(repetitions, pieces.repetition[i] / occurrences);
    }
    StockEntry& entry = work.stock.entries[best.stockEntry];
    long extra = 0;
    if (holdsPiece)
        extra = std::max(0L, std::min<long>(repetitions - 1, long{entry.quantity} - 1));
    result.extraRepetitions = extra;
    const long times = extra + 1;
    if (best.count >= 1)
        best.elements[1].x = static_cast<std::int32_t>(extra);

    TrialStatistics& stats = work.statistics;
    for (long e = 1; e <= best.count; ++e) {
        const LayoutElement& element = best.elements[e];
        const std::int64_t area = std::int64_t{element.length} * element.height;
        if (element.type == ElementType::Sheet) {
            // Sheet and piece areas count once per laying.
            stats.sheetArea += times * area;
            stats.sheetsUsed += times;
            stats.distinctLayouts += 1;
            if (element.code < 0)
                stats.offcutSheetsUsed += times;
            else
                stats.stockSheetsUsed += times;
        } else if (element.type == ElementType::Piece) {
            stats.usedArea += times * area;
        }
    }
    // Scaled by 0.001 once, not multiplied by the number of layings.
    stats.cutLength += static_cast<double>(best.cutLength) * 0.001;

    if (writer)
        result.problem = writer(work.layoutNumber, best);

    entry.quantity -= static_cast<std::int32_t>(times);
    long long total = 0;
    long long extraLeft = 0;
    std::int32_t smallest = std::numeric_limits<std::int32_t>::max();
    for (long i = 1; i <= n; ++i) {
        Piece& p = pieces.pieces[i];
        // Each piece loses its occurrences times the number of layings, so the example above with
        // 3 occurrences and 3 layings takes 9 of 10.
        p.quantity -= static_cast<std::int32_t>(pieces.working[i] * times);
        total += p.quantity;
        if (p.id == -1)
            extraLeft += p.quantity;
        if (p.quantity > 0)
            smallest = std::min({smallest, p.length, p.width});
    }
    // When only extra-piece quantities remain, the total counts as zero pieces left.
    work.totalPieces = total == extraLeft ? 0 : total;
    // Stays at the largest 32-bit value when no piece has quantity left.
    work.smallestDimension = smallest;
    return result;
}

}  // namespace vor
