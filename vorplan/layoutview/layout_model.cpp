/*
 * Holds one cutting layout in memory as a list of elements numbered from 1, and edits it.
 * ReadLayoutFile clears the state and parses the layout file through StoreLayoutLines and
 * StoreLine into StoreElement. In View reading it then tidies the leftovers with TidyLeftovers and
 * writes the result back through RewriteLayoutFile before the figures are computed. JoinLeftovers
 * merges two touching leftovers, cuts the strips the merge does not span off as scrap, and tidies
 * again. StoreElement measures leftovers against the sheet size and trims already stored, so what
 * it accepts depends on the order of the lines.
 */
#include "vorplan/layoutview/layout_model.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

#include "vorplan/common/codec.h"
#include "vorplan/common/conversions.h"
#include "vorplan/common/errors.h"
#include "vorplan/common/language_texts.h"
#include "vorplan/common/material_record.h"
#include "vorplan/common/real_helpers.h"
#include "vorplan/common/text_file.h"
#include "vorplan/layoutview/layout_statistics.h"
#include "vorplan/optimiser/layout_files.h"

namespace vor {

namespace {

// The text a layout file holds for a missing description; StoredDescription turns it into an empty
// one.
constexpr std::string_view kEmptyDescription = "---";

// The description as the table keeps it: "_" read as blanks, "---" (the
// empty description) as nothing, one blank in front.
std::string StoredDescription(std::string text)
{
    if (text == kEmptyDescription)
        text.clear();
    UnderscoreToBlank(text);
    // Example: "my_part" becomes " my part", and "---" becomes a single blank.
    return " " + text;
}

// Leaves the path, current layout, selection, figures and report untouched; callers reset those as
// they need.
void ClearLayout(LayoutState& state)
{
    state.elements.clear();
    state.fileOffcutCount = 0;
    state.distinctPieceCount = 0;
    state.layoutModified = false;
    state.hasOffcuts = false;
    state.sheetCode = 0;
    state.sheetRepetitions = 0;
    state.sheetLength = 0;
    state.sheetHeight = 0;
    state.sheetDescription.clear();
    state.trims = {};
}

void StoreLine(LayoutState& state, const LayoutFileLine& line)
{
    if (line.type == 3)
        return;
    // The sheet and borders lines also fill the state's sheet fields and trims, and are then
    // stored as elements like any other line.
    if (line.type == kLayoutTypeSheet) {
        // The sheet's size comes from its line alone, so that scrap read
        // before any sheet line meets an extent of 0 x 0.
        state.sheetCode = line.code;
        state.sheetRepetitions = line.x;
        state.sheetLength = line.length;
        state.sheetHeight = line.height;
        // The sheet description is kept without the leading blank that the element's copy carries.
        state.sheetDescription = StoredDescription(line.description).substr(1);
    } else if (line.type == kLayoutTypeBorders) {
        // The borders line carries the four trims in its x, y, length and height columns.
        state.trims = {line.x, line.y, line.length, line.height};
    }
    const bool stored = StoreElement(state, line.type, line.code, line.x, line.y, line.length,
                                     line.height, false, StoredDescription(line.description),
                                     line.order);
    // A refused element gets neither a colour group nor an offcut count.
    if (!stored)
        return;
    if (line.type == kLayoutTypePiece) {
        // The piece was just appended, so its index equals the element count.
        AssignColourGroup(state, state.ElementCount());
    } else if (line.type == kLayoutTypeOffcut) {
        // Counts offcuts as found in the file, before any tidying reclassifies them.
        ++state.fileOffcutCount;
    }
}

// Whether the two leftovers lie one above the other across a kerf (or side
// by side), with every sum held in 64 bits.
bool Stacked(const ViewerElement& lower, const ViewerElement& upper, int kerf)
{
    // Example: a lower leftover at y 0 with height 500 and kerf 4 meets an upper one at y 504 with
    // the same x and length.
    return lower.x == upper.x && lower.length == upper.length &&
           static_cast<long long>(lower.y) + lower.height + kerf == upper.y;
}

bool Beside(const ViewerElement& left, const ViewerElement& right, int kerf)
{
    // The same test along X: a left leftover at x 0 with length 300 and kerf 4 meets a right one
    // at x 304 with equal y and height.
    return left.y == right.y && left.height == right.height &&
           static_cast<long long>(left.x) + left.length + kerf == right.x;
}

// With the leading blank every read description has, so a reread gives the same.
std::string DefaultOffcutDescription() { return " " + Msg(213); }

}  // namespace

LayoutMaterial LayoutMaterialOf(const MaterialRecord& record, long long code)
{
    LayoutMaterial m;
    m.code = code;
    m.description = record.description;
    m.kerf = record.kerf;
    m.minOffcutWidth = record.minOffcutWidth;
    m.minOffcutHeight = record.minOffcutHeight;
    // minRemainder takes the material's minimum strip width, the narrowest scrap strip
    // JoinLeftovers will cut off.
    m.minRemainder = record.minStripWidth;
    m.makesOffcuts = record.makesOffcuts;
    m.purchasePrice = record.purchasePrice;
    m.saleFactor = record.saleFactor;
    m.cutPriceFactor = record.cutPriceFactor;
    m.weightPerArea = record.weightPerArea;
    return m;
}

ViewerElement& LayoutState::Element(long i)
{
    // Elements are numbered from 1; any other index throws RangeError instead of reading past the
    // list.
    if (i < 1 || i > ElementCount())
        throw RangeError("Elemento fora da faixa: " + std::to_string(i));
    return elements[static_cast<std::size_t>(i - 1)];
}

const ViewerElement& LayoutState::Element(long i) const
{
    // Delegates to the non-const overload so the range check lives in one place.
    return const_cast<LayoutState&>(*this).Element(i);
}

long long LayoutState::InnerWidth() const
{
    // Computed in 64 bits so the subtraction cannot overflow; a length of 28000 with left and
    // right trims of 100 and 150 gives 27750.
    return static_cast<long long>(sheetLength) - trims.left - trims.right;
}

long long LayoutState::InnerHeight() const
{
    return static_cast<long long>(sheetHeight) - trims.bottom - trims.top;
}

std::string ShownDescription(std::string_view description)
{
    return Utf8Left(description, kShownDescriptionLength);
}

bool StoreElement(LayoutState& state, int type, int code, int x, int y, int length, int height,
                  bool force, std::string description, int order)
{
    // Normally only elements of positive size at non-negative positions are kept; force lifts the
    // position test but never the size test.
    bool accepted = length > 0 && height > 0 && y >= 0 && x >= 0;
    if (length > 0 && height > 0 && force)
        accepted = true;
    // Offcuts too: tidying may turn one into scrap, which the next reading
    // would drop, so both kinds of leftover meet the same test.
    if ((type == kLayoutTypeDiscarded || type == kLayoutTypeOffcut) &&
        (y >= state.InnerHeight() || x >= state.InnerWidth()))
        accepted = false;
    // The sheet line is kept whatever its values, so that a rewrite never
    // drops the size the other elements are measured against.
    if (type == kLayoutTypeBorders || type == kLayoutTypeSheet)
        accepted = true;
    // Example: with an inner width of 27750, an offcut or scrap at x 27750 is refused even when
    // forced.
    if (!accepted)
        return false;
    ViewerElement e;
    e.type = type;
    e.code = code;
    e.x = x;
    e.y = y;
    e.length = length;
    e.height = height;
    e.description = std::move(description);
    e.order = order;
    // Appending may move the vector's storage, so references to elements taken before this call
    // are no longer valid.
    state.elements.push_back(std::move(e));
    return true;
}

void AssignColourGroup(LayoutState& state, long i)
{
    ViewerElement& piece = state.Element(i);
    // Reset first, so a piece with no earlier match falls through to a new group.
    piece.colourGroup = 0;
    // One group for all pieces of one code: only earlier pieces count.
    for (long j = 2; j < i; ++j) {
        // The scan runs from element 2 up to i - 1, and the last matching piece it meets sets the
        // group.
        const ViewerElement& e = state.Element(j);
        if (e.type == kLayoutTypePiece && e.code == piece.code)
            piece.colourGroup = e.colourGroup;
    }
    // With no match, the next number is taken, so groups count 1, 2, 3 in the order codes first
    // appear.
    if (piece.colourGroup == 0)
        piece.colourGroup = static_cast<int>(++state.distinctPieceCount);
}

bool IsLeftover(const LayoutState& state, long i)
{
    // Out-of-range indexes, 0 included, answer false instead of throwing as Element does.
    if (i < 1 || i > state.ElementCount())
        return false;
    const int type = state.Element(i).type;
    return type == kLayoutTypeOffcut || type == kLayoutTypeDiscarded;
}

bool ClassifyLeftover(const LayoutState& state, const LayoutMaterial& material, long i)
{
    const ViewerElement& e = state.Element(i);
    // Either orientation may meet the minimums: with a minimum of 300 wide by 200 high, a leftover
    // 250 long and 350 high fails the first test but passes the rotated one.
    return (e.height >= material.minOffcutHeight && e.length >= material.minOffcutWidth) ||
           (e.height >= material.minOffcutWidth && e.length >= material.minOffcutHeight);
}

void TidyLeftovers(LayoutState& state, const LayoutMaterial& material, const ViewerOptions& options)
{
    // The count is fixed here; nothing below adds elements, and removed ones stay in place with
    // only their type changed.
    const long count = state.ElementCount();
    for (long i = 1; i <= count; ++i) {
        ViewerElement& e = state.Element(i);
        if (!IsLeftover(state, i))
            continue;
        // First pass: leftovers with no size are marked removed, and an offcut whose description
        // holds no '/' gets the default text.
        if (e.length == 0 || e.height == 0)
            e.type = kLayoutTypeRemoved;
        else if (e.type == kLayoutTypeOffcut && e.description.find('/') == std::string::npos)
            e.description = DefaultOffcutDescription();
    }

    const int kerf = material.kerf;
    // Merging runs only when the option is set, and whole sweeps repeat until one merges nothing,
    // since each merge can make a new touching pair.
    bool changed = options.unifyLeftovers;
    while (changed) {
        changed = false;
        for (long j = 1; j <= count; ++j) {
            for (long k = 1; k <= count; ++k) {
                // Elements already marked removed are no longer leftovers and drop out of later
                // comparisons.
                if (k == j || !IsLeftover(state, j) || !IsLeftover(state, k))
                    continue;
                ViewerElement& upper = state.Element(j);
                ViewerElement& lower = state.Element(k);
                if (Stacked(lower, upper, kerf)) {
                    // Example: a lower leftover of height 500 at y 0 and an upper one of height
                    // 300 at y 504, with kerf 4, leave the upper one at y 0 with height 804.
                    const long long height = static_cast<long long>(upper.height) + lower.height + kerf;
                    // A sum beyond 32 bits leaves the pair apart.
                    if (!FitsInt32(height))
                        continue;
                    upper.y = lower.y;
                    upper.height = static_cast<int>(height);
                } else if (Beside(lower, upper, kerf)) {
                    const long long length = static_cast<long long>(upper.length) + lower.length + kerf;
                    if (!FitsInt32(length))
                        continue;
                    upper.x = lower.x;
                    upper.length = static_cast<int>(length);
                } else {
                    continue;
                }
                // The upper element keeps the merged area; the lower one is marked removed rather
                // than erased, so indexes stay valid.
                lower.type = kLayoutTypeRemoved;
                changed = true;
            }
        }
    }

    // Last pass: every offcut becomes scrap first and is promoted back only if the material makes
    // offcuts and its size qualifies, so hasOffcuts ends true only when at least one qualifies.
    state.hasOffcuts = false;
    for (ViewerElement& e : state.elements)
        if (e.type == kLayoutTypeOffcut)
            e.type = kLayoutTypeDiscarded;
    for (long i = 1; i <= count; ++i) {
        ViewerElement& e = state.Element(i);
        if (!material.makesOffcuts || e.type != kLayoutTypeDiscarded ||
            !ClassifyLeftover(state, material, i))
            continue;
        e.type = kLayoutTypeOffcut;
        // A description shorter than two characters, such as the lone blank of an empty one, takes
        // the default offcut text.
        if (Utf8Length(e.description) < 2)
            e.description = DefaultOffcutDescription();
        state.hasOffcuts = true;
    }
}

namespace {

// One way two leftovers can touch: `b` lies after `a` along one axis across
// a kerf, and one of them spans the other on the other axis.
struct JoinGeometry {
    bool along = false;  // b follows a along X (cases 1, 2) or along Y (cases 3, 4)
    // Whether a spans b on the other axis, so that b is the one that grows; when false, b spans a.
    bool aCovers = false;
};

// Position and size on one axis, widened to 64 bits so the sums below cannot overflow.
long long Start(const ViewerElement& e, bool xAxis) { return xAxis ? e.x : e.y; }
long long Size(const ViewerElement& e, bool xAxis) { return xAxis ? e.length : e.height; }

std::optional<JoinGeometry> FindJoin(const ViewerElement& a, const ViewerElement& b, int kerf)
{
    // X is tried before Y; the first axis on which b starts one kerf past a's end, with one
    // element spanning the other, decides the join.
    for (const bool xAxis : {true, false}) {
        if (Start(b, xAxis) != Start(a, xAxis) + Size(a, xAxis) + kerf)
            continue;
        const bool across = !xAxis;
        const long long a0 = Start(a, across), a1 = a0 + Size(a, across);
        const long long b0 = Start(b, across), b1 = b0 + Size(b, across);
        // Example: a at y 0 with height 300 and b at y 50 with height 100 give 0 <= 50 and 300 >=
        // 150, so a covers b.
        if (a0 <= b0 && a1 >= b1)
            return JoinGeometry{xAxis, true};
        if (b0 <= a0 && b1 >= a1)
            return JoinGeometry{xAxis, false};
    }
    return std::nullopt;
}

// A remainder of minus one kerf is the covering element ending flush.
bool TooNarrow(long long remainder, const LayoutMaterial& material)
{
    // Example: with kerf 4 and both elements ending at 300, the remainder is 300 - 300 - 4 = -4,
    // which counts as no strip at all.
    if (remainder == -static_cast<long long>(material.kerf))
        remainder = 0;
    // A strip of zero passes, as does one of at least minRemainder; with minRemainder 50 a strip
    // of 46 is too narrow.
    return remainder != 0 && remainder < material.minRemainder;
}

}  // namespace

std::optional<std::string> JoinSelectedElements(LayoutState& state, const LayoutMaterial& material,
                                                const ViewerOptions& options, long a, long b)
{
    // A non-zero result is a message number, turned into its text for the caller.
    const int refusal = JoinLeftovers(state, material, options, a, b);
    if (refusal == 0)
        return std::nullopt;
    return Msg(refusal);
}

int JoinLeftovers(LayoutState& state, const LayoutMaterial& material, const ViewerOptions& options,
                  long a, long b)
{
    int refusal = 0;
    std::optional<JoinGeometry> join;
    // Both must be distinct leftovers; when only b-then-a touches, the pair is swapped so that a
    // precedes b from here on.
    if (a != b && IsLeftover(state, a) && IsLeftover(state, b)) {
        join = FindJoin(state.Element(a), state.Element(b), material.kerf);
        if (!join) {
            std::swap(a, b);
            join = FindJoin(state.Element(a), state.Element(b), material.kerf);
        }
    }
    if (!join) {
        // No touching pair is refused with 771, yet the leftovers are still tidied below.
        refusal = 771;
    } else {
        // Copies, not references: StoreElement below appends to the vector and may move its
        // storage, and these values are still read after that.
        const ViewerElement first = state.Element(a);
        const ViewerElement second = state.Element(b);
        // The covered element grows along the joining axis to take in the covering one.
        const long grownIndex = join->aCovers ? b : a;
        const ViewerElement& covering = join->aCovers ? first : second;
        const ViewerElement& covered = join->aCovers ? second : first;
        const bool across = !join->along;
        const long long kerf = material.kerf;
        // The strips of the covering element left outside the covered one, each less one kerf;
        // with a at y 0, height 300, and b at y 50, height 100, kerf 4, before is 46 and after is
        // 146.
        const long long before = Start(covered, across) - Start(covering, across) - kerf;
        const long long after = Start(covering, across) + Size(covering, across) -
                                (Start(covered, across) + Size(covered, across)) - kerf;
        // Continuing the example along X, a of length 200 and b of length 100 join to a length of
        // 304.
        const long long grownSize = Size(first, join->along) + Size(second, join->along) + kerf;
        // A strip narrower than the material allows on either side refuses the whole join.
        if (TooNarrow(before, material) || TooNarrow(after, material)) {
            refusal = 770;
        } else if (FitsInt32(grownSize) && FitsInt32(before) && FitsInt32(after)) {
            ViewerElement& grown = state.Element(grownIndex);
            // The grown element is written before the scrap strips are appended, and is not
            // touched after them.
            state.Element(grownIndex == a ? b : a).type = kLayoutTypeRemoved;
            if (join->along) {
                // The grown element starts where the earlier of the two starts.
                grown.x = std::min(first.x, second.x);
                grown.length = static_cast<int>(grownSize);
            } else {
                grown.y = std::min(first.y, second.y);
                grown.height = static_cast<int>(grownSize);
            }
            // What the grown element does not span of the covering one is
            // cut off as scrap; a part of no size is refused by the store.
            const long long afterStart = Start(covered, across) + Size(covered, across) + kerf;
            // Continuing the example, the strips become scrap at y 0 with height 46 and at y 154
            // with height 146, both as long as a.
            const int s0 = static_cast<int>(Start(covering, across));
            const int s1 = ClampToInt32(afterStart);
            if (join->along) {
                StoreElement(state, kLayoutTypeDiscarded, 0, covering.x, s0, covering.length,
                             static_cast<int>(before), false, "", 0);
                StoreElement(state, kLayoutTypeDiscarded, 0, covering.x, s1, covering.length,
                             static_cast<int>(after), false, "", 0);
            } else {
                StoreElement(state, kLayoutTypeDiscarded, 0, s0, covering.y,
                             static_cast<int>(before), covering.height, false, "", 0);
                StoreElement(state, kLayoutTypeDiscarded, 0, s1, covering.y,
                             static_cast<int>(after), covering.height, false, "", 0);
            }
            state.layoutModified = true;
        }
    }
    // Tidying runs after success and refusal alike, so new strips are classified and neighbours
    // merged.
    TidyLeftovers(state, material, options);
    return refusal;
}

std::vector<std::string> LayoutRewriteLines(const LayoutState& state)
{
    std::vector<std::string> lines;
    // Four header lines, then one line for every element of any type, removed ones included.
    lines.reserve(state.elements.size() + 4);
    lines.emplace_back(kModifiedLayoutTitle);
    lines.emplace_back();
    lines.emplace_back(kModifiedLayoutColumns);
    lines.emplace_back();
    for (const ViewerElement& e : state.elements)
        lines.push_back(LayoutElementColumns(e.type, e.code, e.x, e.y, e.length, e.height) + " " +
                        LayoutFileDescription(e.description) + " " + std::to_string(e.order));
    return lines;
}

std::optional<std::string> RewriteLayoutFile(LayoutState& state, FileOps& ops)
{
    // The whole layout is encoded first, so the comparison and the write use the same bytes.
    const std::string bytes = EncodeTextLines(LayoutRewriteLines(state));
    std::error_code ec;
    try {
        if (std::filesystem::exists(state.path, ec)) {
            // A file that cannot be read is never written over; one that
            // already holds these bytes needs no write.
            if (ReadFileBytes(state.path) == bytes) {
                state.layoutModified = false;
                return std::nullopt;
            }
        } else if (ec) {
            // An error from the existence check is reported the same way as a failed read.
            throw IoError(state.path, ec.value(), "read");
        }
        WriteFileAtomically(state.path, bytes, ops);
    } catch (const IoError&) {
        // Any read or write failure becomes a message naming the file; layoutModified keeps its
        // value, so the edit still counts as unsaved.
        return "Internal error 2008: Acesso ao arquivo " + state.path.string();
    }
    state.layoutModified = false;
    return std::nullopt;
}

void StoreLayoutLines(LayoutState& state, const std::vector<std::string>& lines)
{
    // Checked here first, where the error can name the line of the file.
    std::vector<LayoutFileLine> parsed;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        std::optional<LayoutFileLine> line = ParseLayoutLine(lines[n]);
        // Lines that ParseLayoutLine rejects are skipped without error.
        if (!line)
            continue;
        if (line->numberTooLarge) {
            // The state is cleared before throwing, so no half-read layout remains; the line
            // number counts from 1.
            ClearLayout(state);
            throw OverflowError(state.path.string() + ": valor fora da faixa na linha " +
                                std::to_string(n + 1));
        }
        parsed.push_back(std::move(*line));
    }
    StoreLayoutLines(state, parsed);
}

void StoreLayoutLines(LayoutState& state, const std::vector<LayoutFileLine>& lines)
{
    // Each call starts from an empty layout; an overflowing line clears it again and throws, so
    // partial results never remain.
    ClearLayout(state);
    for (const LayoutFileLine& line : lines) {
        if (line.numberTooLarge) {
            ClearLayout(state);
            throw OverflowError(state.path.string() + ": valor fora da faixa");
        }
        StoreLine(state, line);
    }
}

std::optional<std::string> ReadLayoutFile(LayoutState& state, const LayoutInputs& inputs,
                                          bool writeReport, LayoutReading reading, FileOps& ops)
{
    ClearLayout(state);
    // The file is chosen by the current layout number and the material code; the selections are
    // reset because they index the old elements.
    state.path = LayoutFile(inputs.folders, state.currentLayout, inputs.material.code);
    state.selectedPiece = 0;
    state.pickedLeftover = 0;

    std::error_code ec;
    const bool exists = std::filesystem::exists(state.path, ec);
    // A failed existence check throws rather than being taken for a missing file.
    if (ec)
        throw IoError(state.path, ec.value(), "read");
    // A missing file is not an error: the layout stays empty, which RunLayoutPass reads as the end
    // of the list.
    if (!exists) {
        state.figures = {};
        state.report.clear();
        return std::nullopt;
    }

    try {
        StoreLayoutLines(state, ReadTextLinesOrThrow(state.path));
    } catch (const Error&) {
        // Figures and report are cleared before the error goes on, so they cannot describe the
        // previous layout.
        state.figures = {};
        state.report.clear();
        throw;
    }

    std::optional<std::string> message;
    // Only View reading tidies and rewrites the file; its message is returned, but the figures are
    // computed either way.
    if (reading == LayoutReading::View) {
        TidyLeftovers(state, inputs.material, inputs.options);
        message = RewriteLayoutFile(state, ops);
    }
    // The report is written only for View reading with writeReport set.
    ComputeLayoutStatistics(state, inputs, reading == LayoutReading::View && writeReport);
    return message;
}

}  // namespace vor
