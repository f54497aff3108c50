#include "vorplan/optimiser/placement.h"

#include <algorithm>
#include <string>

#include "vorplan/common/errors.h"

namespace vor {

PlacementSettings MakePlacementSettings(const CalcOptions& options)
{
    PlacementSettings s;
    s.kerf = options.material.kerf;
    s.minimumStrip = options.material.minimumStrip;
    s.edgeMargin = options.edgeCutsAllowed ? 0 : options.material.kerf;
    s.rotationAllowed = options.RotationAllowed();
    s.firstCut = options.firstCut;
    s.firstCutOnAllCuts = options.firstCutScope == FirstCutScope::AllCuts;
    // A group with no button checked is neither "Livre" nor "Complexo" nor "Fácil".
    const bool freeFirstCut = options.firstCut == FirstCut::Free;
    s.simplifyBottomRow = freeFirstCut && options.complexity != CutComplexity::Complex;
    s.mergeDiscarded = freeFirstCut && options.complexity != CutComplexity::Easy;
    s.cutLengthLimited = options.material.cutLengthLimited;
    s.cutLengthLimit = options.material.cutLengthLimit;
    return s;
}

namespace {

constexpr int kVertical = 1;  // C = 1 cuts vertically first; 0 and 2 horizontally

enum class Order { ByPreference, TurnedFirst };  // the fill never asks for "normal first"

constexpr std::int64_t Abs(std::int64_t v) { return v < 0 ? -v : v; }

[[noreturn, gnu::noinline, gnu::cold]] void ThrowOutOfRange(long index, long count)
{
    throw RangeError("Erro de intervalo: índice " + std::to_string(index) + " fora de 1.." +
                     std::to_string(count));
}

// Positions 1..count of a working table, seen through a pointer the scan of
// the tries keeps in a register; every index is still checked.
template <typename T>
class CheckedSpan {
public:
    template <long Capacity>
    CheckedSpan(BoundedArray<T, Capacity>& table, long count)
        : m_first(&table[1]), m_count(count)
    {
        if (count > 0)
            static_cast<void>(table[count]);  // the room must hold them all
    }
    T& operator[](long index) const
    {
        if (index < 1 || index > m_count) [[unlikely]]
            ThrowOutOfRange(index, m_count);
        return m_first[index - 1];
    }
    // Positions from..to, checked once, for a loop over them.
    T* Begin(long from, long to) const
    {
        if (from < 1 || to > m_count || from > to + 1) [[unlikely]]
            ThrowOutOfRange(from < 1 || from > to + 1 ? from : to, m_count);
        return m_first + (from - 1);
    }

private:
    T* m_first;
    long m_count;
};

// The top of the stack, read field by field: it was most often stored just
// before, and one wide load of narrower stores waits until they are written.
// Four fields travel in registers where the flag would not let them.
Rectangle TopOf(const AttemptState& attempt)
{
    const FreeRectangle& top = attempt.stack[attempt.top];
    Rectangle r;
    r.x = top.x;
    r.y = top.y;
    r.length = top.length;
    r.height = top.height;
    return r;
}

// What a free rectangle takes: the leftover along each side must be nothing
// or at least the leftover minimum, so a size fits a side when it equals it
// or falls short of it by that minimum (by 1 when the minimum is below 1).
struct Room {
    std::int64_t length, lengthLess, height, heightLess;

    Room(const Rectangle& r, std::int64_t leftoverMinimum)
        : length(r.length),
          lengthLess(r.length - std::max<std::int64_t>(leftoverMinimum, 1)),
          height(r.height),
          heightLess(r.height - std::max<std::int64_t>(leftoverMinimum, 1))
    {
    }
    bool Takes(std::int64_t x, std::int64_t y) const
    {
        // Most tries fail on a piece larger than the rectangle: tested first.
        return x <= length && y <= height && (x <= lengthLess || x == length) &&
               (y <= heightLess || y == height);
    }
    bool TakesEither(const FillCandidate& c, bool mayTurn) const
    {
        return Takes(c.length, c.width) || (mayTurn && Takes(c.width, c.length));
    }
};

// One attempt's fill. Every length sum is taken in 64 bits: the smallest
// dimension is INT_MAX when no piece is left, and sheets may be near 1e9.
class Filler {
public:
    Filler(OptimiserWork& work, const PlacementSettings& settings)
        : m_settings(settings),
          m_attempt(work.attempt),
          m_pieces(work.pieces),
          m_search(work.search),
          m_status(work.status),
          m_threshold(work.trial.threshold),
          m_heuristic(work.trial.heuristic == 1),
          m_smallPlusKerf(std::int64_t{work.smallestDimension} + settings.kerf),
          m_leftoverMinimum(std::int64_t{settings.edgeMargin} + settings.minimumStrip),
          m_alternation(work.search.alternation)
    {
    }

    FillResult Run();

private:
    struct Scan {
        long found = 0;   // the list index of the piece to place; 0 when none fits
        long failed = 0;  // the tries that failed before it
        bool pieceFailed = false;  // one of them was not of a spent entry
    };
    Scan FindPiece(const CheckedSpan<FillCandidate>& list, long count, long k, const Room& room,
                   const Rectangle& r, bool small, bool notePieceFailed) const;
    void PlacePiece(long i, Order order, const Room& room, const Rectangle& r);
    int PreferredCut(int c) const;
    void ApplyCutLimit(int& c, const Rectangle& r);
    int ChooseDirection(int c, bool turned, const Rectangle& r);
    void PlaceAndSplit(long i, bool turned, int c, const Rectangle& r);
    void MergeDiscarded();
    bool Crosses(const Rectangle& r, const FillCandidate& p) const
    {
        return p.length != kSpentCandidate &&
               (Abs(std::int64_t{r.length} - p.width) >= m_smallPlusKerf ||
                Abs(std::int64_t{r.height} - p.length) >= m_smallPlusKerf);
    }
    void NoteCutLimit(const Rectangle& r)
    {
        int c = 0;
        ApplyCutLimit(c, r);
    }

    const PlacementSettings& m_settings;
    AttemptState& m_attempt;
    PieceList& m_pieces;
    SearchState& m_search;
    RunStatus& m_status;
    const int m_threshold;
    const bool m_heuristic;
    const std::int64_t m_smallPlusKerf;
    const std::int64_t m_leftoverMinimum;
    bool m_alternation;  // the search's flag, written back when the fill ends
    FillResult m_result;
};

// The tries on one rectangle, from list index k: each piece in turn until
// one fits, the last entry of the list ending them; one try only on a
// rectangle too small for the smallest piece. The heuristic first tries the
// pieces whose sizes cross the rectangle's by at least the smallest piece,
// and the others in turn once none is left. A try of a spent entry fails.
// `pieceFailed` is found only when asked for.
Filler::Scan Filler::FindPiece(const CheckedSpan<FillCandidate>& list, long count, long k,
                               const Room& room, const Rectangle& r, bool small,
                               bool notePieceFailed) const
{
    const bool mayTurn = m_settings.rotationAllowed;
    Scan scan;
    if (m_heuristic) {
        for (;;) {
            // Cross comparison (rectangle length against piece width) as the
            // heuristic has always worked; it only steers which piece goes first.
            long j = k;
            const FillCandidate* c = list.Begin(k, count);
            while (j <= count && !Crosses(r, *c)) {
                ++j;
                ++c;
            }
            if (j > count)
                break;  // none crosses: the rest in turn
            if (room.TakesEither(*c, mayTurn)) {
                scan.found = j;
                return scan;
            }
            ++scan.failed;
            scan.pieceFailed = true;  // a crossing entry is never spent
            if (small || j == count)
                return scan;
            k = j + 1;
        }
    }
    const long last = small ? k : count;
    const FillCandidate* const from = list.Begin(k, last);
    long j = k;
    const FillCandidate* c = from;
    while (j <= last && !room.TakesEither(*c, mayTurn)) {
        ++j;
        ++c;
    }
    scan.found = j <= last ? j : 0;
    scan.failed += j - k;
    if (notePieceFailed)
        for (const FillCandidate* t = from; t != c && !scan.pieceFailed; ++t)
            scan.pieceFailed = t->length != kSpentCandidate;
    return scan;
}

FillResult Filler::Run()
{
    const long n = m_pieces.count;
    // "There are pieces": distinct pieces with quantity to place. It does not
    // change within an attempt, so the stack is always emptied into the
    // discarded list, also after the last piece is placed.
    long distinct = 0;
    // Quantities only fall during a fill, so a spent position is skipped by
    // every later try: the tries walk a list of the others, from which a
    // position leaves when its last piece is placed. The list always ends at
    // position n, where the skip over spent pieces stops.
    const CheckedSpan<FillCandidate> list(m_attempt.candidates, n);
    const CheckedSpan<std::int32_t> working(m_pieces.working, n);
    long count = 0;
    for (long j = 1; j <= n; ++j) {
        const Piece& p = m_pieces.pieces[j];
        if (p.quantity > 0)
            ++distinct;
        if (working[j] != 0 || j == n) {
            const bool spent = working[j] <= 0;
            list[++count] = {spent ? kSpentCandidate : p.length, spent ? kSpentCandidate : p.width,
                             static_cast<std::int32_t>(j)};
        }
    }
    // The second pass restarts each new rectangle at the second piece. The
    // search runs it only with two pieces or more; i is kept in 1..n anyway.
    const long restart = std::max(1L, std::min<long>(m_search.pass, n));
    const auto restartIndex = [&] {
        long at = 1;
        while (at < count && list[at].position < restart)
            ++at;
        return at;
    };
    long restartAt = count > 0 ? restartIndex() : 1;
    const long threshold = m_threshold;
    const bool noteCutLimit = m_settings.cutLengthLimited;

    long k = 1;  // the list index the tries start from
    long failures = 0;  // never reset during the fill
    bool alternation = m_alternation;
    while (!m_attempt.Empty() && m_status.IsRunning() && distinct > 0 &&
           m_status.text == StatusCode::None) {
        const Rectangle r = TopOf(m_attempt);
        const bool small = (r.length < m_smallPlusKerf) | (r.height < m_smallPlusKerf);
        const bool firstCut = m_attempt.top == 1;
        const Room room(r, m_leftoverMinimum);
        // A failed try changes nothing but the failure count and the
        // alternation flag, so the tries on one rectangle are found at once.
        const Scan scan = FindPiece(list, count, k, room, r, small, firstCut && noteCutLimit);
        failures += scan.failed;
        alternation ^= (scan.failed & 1) != 0;
        if (firstCut && scan.pieceFailed)
            NoteCutLimit(r);  // a try on the sheet's first cut applies the limit
        if (scan.found != 0) {
            const long position = list[scan.found].position;
            const Order order =
                threshold > 0 && failures >= threshold ? Order::TurnedFirst : Order::ByPreference;
            m_alternation = alternation;
            PlacePiece(position, order, room, r);
            if (working[position] == 0) {
                if (position < n) {
                    // Spent: out of the list (the list never loses its last entry).
                    FillCandidate* c = list.Begin(scan.found, count);
                    std::copy(c + 1, c + (count - scan.found + 1), c);
                    --count;
                    restartAt = restartIndex();
                } else {
                    list[scan.found].length = kSpentCandidate;
                    list[scan.found].width = kSpentCandidate;
                }
            }
            k = restartAt;
            continue;
        }
        m_attempt.Discard(r, m_status);
        m_attempt.Pop();
        while (!m_attempt.Empty() && m_attempt.Top().consumed)
            m_attempt.Pop();
        k = 1;
    }
    m_search.alternation = alternation;
    return m_result;
}

// Places piece i on the top rectangle, which the room says takes it one way
// or the other.
void Filler::PlacePiece(long i, Order order, const Room& room, const Rectangle& r)
{
    // Changes of C below hold for this one try: the search's C is never written.
    int c = m_search.cutDirection;
    if (m_attempt.top == 1) {
        c = PreferredCut(c);
        ApplyCutLimit(c, r);
    }

    const bool turnedFirst =
        order == Order::TurnedFirst || m_attempt.preferenceBits[m_attempt.top] != 0;
    const Piece& p = m_pieces.pieces[i];
    const bool mayTurn = m_settings.rotationAllowed;
    const bool turnedFits = mayTurn && room.Takes(p.width, p.length);
    const bool turned = turnedFirst ? turnedFits : !room.Takes(p.length, p.width);
    PlaceAndSplit(i, turned, c, r);
}

int Filler::PreferredCut(int c) const
{
    // On a turned sheet (method flag A) the directions swap.
    const bool turnedSheet = m_search.turnSheet == 1;
    if (m_settings.firstCut == FirstCut::Vertical)
        return turnedSheet ? 2 : 1;
    if (m_settings.firstCut == FirstCut::Horizontal)
        return turnedSheet ? 1 : 2;
    return c;
}

void Filler::ApplyCutLimit(int& c, const Rectangle& r)
{
    if (!m_settings.cutLengthLimited)
        return;
    if (r.height > m_settings.cutLengthLimit)
        c = 2;
    if (r.length > m_settings.cutLengthLimit) {
        c = kVertical;
        m_result.cutLimitApplied = true;
        m_result.cutLimitLength = r.length;
    }
}

int Filler::ChooseDirection(int c, bool turned, const Rectangle& r)
{
    const bool alt = m_alternation;
    const int altVertical = alt ? 1 : 0;    // "C = 1 if alt else 0"
    const int altHorizontal = alt ? 0 : 1;  // "C = 0 if alt else 1"
    switch (m_search.criterion) {
    case 2:
        c = altVertical;
        break;
    case 3:
        c = altHorizontal;
        break;
    case 4:
        c = turned ? altHorizontal : altVertical;
        break;
    case 5:
        c = turned ? altVertical : altHorizontal;
        break;
    case 6:
        if (turned)
            c = altHorizontal;
        break;
    case 7:
        if (!turned)
            c = altHorizontal;
        break;
    default:  // criterion 1 leaves C
        break;
    }
    if (m_settings.firstCutOnAllCuts)
        c = PreferredCut(c);
    ApplyCutLimit(c, r);
    return c;
}

void Filler::PlaceAndSplit(long i, bool turned, int c, const Rectangle& r)
{
    const Piece& p = m_pieces.pieces[i];
    const std::int32_t x = turned ? p.width : p.length;
    const std::int32_t y = turned ? p.length : p.width;

    // The placement is recorded before its split is chosen; the 1 190th sets
    // status 5 and is still stored and split.
    m_attempt.Place({r.x, r.y, x, y, p.id}, m_status);
    m_attempt.usedArea += std::int64_t{x} * y;
    --m_pieces.working[i];
    m_attempt.Top().consumed = true;

    bool vertical = ChooseDirection(c, turned, r) == kVertical;
    bool variantOne = m_search.splitVariant == 1;
    // Below the first row the strip-first split is kept; on the bottom row a
    // horizontal-first split is made as mode 1 (or 5), and counted as such.
    if (m_settings.simplifyBottomRow && r.y == 0 && !vertical) {
        vertical = true;
        variantOne = true;
    }

    // A cut is counted when it leaves something on its far side.
    const std::int64_t rl = r.length, rh = r.height;
    const bool acrossLeaves = x < rl && rh > 0;  // the cut right of the piece
    const bool alongLeaves = rl > 0 && y < rh;   // the cut above it
    if (vertical)
        m_attempt.cutLength += (acrossLeaves ? rh : 0) + (alongLeaves ? x : 0);
    else
        m_attempt.cutLength += (alongLeaves ? rl : 0) + (acrossLeaves ? y : 0);

    const std::int64_t k = m_settings.kerf;
    const auto i32 = [](std::int64_t v) { return static_cast<std::int32_t>(v); };
    const std::int32_t rightX = i32(std::int64_t{r.x} + x + k), rightL = i32(rl - x - k);
    const std::int32_t aboveY = i32(std::int64_t{r.y} + y + k), aboveH = i32(rh - y - k);
    // Children of zero or negative size are pushed as they are: they fail
    // every fit and end in the discarded list.
    const FreeRectangle above{r.x, aboveY, vertical ? x : r.length, aboveH, false};
    const FreeRectangle right{rightX, r.y, rightL, vertical ? r.height : y, false};
    if (variantOne)
        m_attempt.PushTwo(above, right, m_status);
    else
        m_attempt.PushTwo(right, above, m_status);

    if (m_settings.mergeDiscarded)
        MergeDiscarded();
}

void Filler::MergeDiscarded()
{
    if (m_attempt.discardedCount == 0)
        return;
    const std::int64_t k = m_settings.kerf;
    FreeRectangle& t = m_attempt.Top();
    {
        const Rectangle& d = m_attempt.discarded[m_attempt.discardedCount];
        if (std::int64_t{d.x} + d.length + k == t.x && d.y == t.y && d.height == t.height) {
            t.length = static_cast<std::int32_t>(std::int64_t{t.length} + k + d.length);
            t.x = d.x;
            m_attempt.RemoveLastDiscarded();
        }
    }
    if (m_attempt.discardedCount == 0)
        return;
    const Rectangle& d = m_attempt.discarded[m_attempt.discardedCount];
    if (std::int64_t{d.y} + d.height + k == t.y && d.x == t.x && d.length == t.length) {
        t.height = static_cast<std::int32_t>(std::int64_t{t.height} + d.height + k);
        t.y = d.y;
        m_attempt.RemoveLastDiscarded();
    }
}

}  // namespace

FillResult FillSheet(OptimiserWork& work, const PlacementSettings& settings)
{
    return Filler(work, settings).Run();
}

}  // namespace vor
