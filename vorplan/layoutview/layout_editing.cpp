/*
 * Carries out the user's edits on a layout shown in the viewer: picking and joining leftovers,
 * selecting, placing, moving, removing, rotating, resizing and adding pieces, halving a leftover,
 * setting the sheet repetitions, and pulling the layout apart or together as an animation. Each
 * edit returns an EditOutcome that tells the caller whether to redraw, rewrite, refit, beep, hide
 * the panel or show a numbered message. LayoutState's selectedPiece and pickedLeftover hold
 * element indices, with 0 meaning none, and are shared by the click handler and the piece buttons.
 * LayoutEditing's pullApart goes Together, Separating, Separated, Joining and back to Together,
 * moved by StartSeparate, StartJoin and repeated PullApartTick calls.
 */
#include "vorplan/layoutview/layout_editing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "vorplan/common/conversions.h"
#include "vorplan/common/errors.h"
#include "vorplan/common/real_helpers.h"
#include "vorplan/layoutview/viewer_view.h"
#include "vorplan/optimiser/layout_files.h"

namespace vor {

namespace {

using LL = long long;

// SetRepetitions accepts counts from 0 to this value inclusive.
constexpr int kMaxRepetitions = 2000;
// Number of ticks in a separation; with the divisor 30 in PullApartTick, the last step puts each
// element two thirds of its own position further out.
constexpr int kSeparateSteps = 20;

// Element indices start at 1, so index 0, which means nothing is selected, is never a piece.
bool IsPiece(const LayoutState& state, long i)
{
    return i >= 1 && i <= state.ElementCount() && state.Element(i).type == kLayoutTypePiece;
}

// Scrap of no size, or off the sheet, is refused by the store.
void StoreScrap(LayoutState& state, LL x, LL y, LL length, LL height)
{
    // StoreElement takes ints, so every coordinate and size must fit in 32 bits; such scrap is
    // dropped silently.
    if (length <= 0 || height <= 0 || !FitsInt32(x) || !FitsInt32(y) || !FitsInt32(length) ||
        !FitsInt32(height))
        return;
    StoreElement(state, kLayoutTypeDiscarded, 0, static_cast<int>(x), static_cast<int>(y),
                 static_cast<int>(length), static_cast<int>(height), false, "", 0);
}

// A pick or a selection never outlives its element.
void DropStalePicks(LayoutState& state)
{
    if (!IsPiece(state, state.selectedPiece))
        state.selectedPiece = 0;
    if (!IsLeftover(state, state.pickedLeftover))
        state.pickedLeftover = 0;
}

}  // namespace

// Marks O removed and stores up to four scraps around P, each one kerf clear of it: past P's far y
// edge, past its far x edge at O's full height, before its x start, and before its y start. With O
// at (0,0) 1000x500, P at (0,0) 300x200 and kerf 4, the scraps are (0,204) 300x296 and (304,0)
// 696x500; the other two get a size of -4 and are dropped.
void SplitLeftoverAround(LayoutState& state, long o, long p, int kerf)
{
    const LL k = kerf;
    // Copies are taken so the values stay fixed while O's type changes and scraps are stored.
    const ViewerElement O = state.Element(o);
    const ViewerElement P = state.Element(p);
    state.Element(o).type = kLayoutTypeRemoved;
    const LL px = P.x, py = P.y, pl = P.length, ph = P.height;
    const LL ox = O.x, oy = O.y, ol = O.length, oh = O.height;
    StoreScrap(state, std::max(px, ox), py + ph + k, std::min(pl, ol), oy + oh - (py + ph) - k);
    StoreScrap(state, px + pl + k, oy, ox + ol - (px + pl) - k, oh);
    StoreScrap(state, ox, oy, px - ox - k, oh);
    StoreScrap(state, std::max(px, ox), oy, std::min(pl, ol), py - oy - k);
}

namespace {

// Non-finite input gives 0. Clamping to 0..2e9 keeps the rounded value within int range, so the
// cast is defined.
int PointToUnit(double v)
{
    if (!std::isfinite(v))
        return 0;
    return static_cast<int>(std::nearbyint(std::clamp(v, 0.0, 2.0e9)));
}

// Yields the length in tenths, for example 12.5 mm gives 125. Any Error from parsing or from the
// overflow check in Round gives nullopt instead.
std::optional<LL> ReadMillimetres(const std::string& text)
{
    try {
        return MillimetresToTenths(StrToRealComma(text));
    } catch (const Error&) {
        return std::nullopt;
    }
}

}  // namespace

// Empty width and height, with code "999".
void ResetNewPieceValues(LayoutEditing& editing) { editing.newPiece = {"", "", "999"}; }

// Tests only the element's origin, not its extent: a piece whose origin is inside but which
// reaches past the edge counts as on the sheet.
bool OutsideSheet(const LayoutState& state, long i)
{
    const ViewerElement& e = state.Element(i);
    return e.x < 0 || e.y < 0 || e.x > state.InnerWidth() || e.y > state.InnerHeight();
}

// Does nothing while the layout is separated. Otherwise every click marks the layout modified and
// asks for a rewrite.
EditOutcome ClickLayout(LayoutState& state, const LayoutEditing& editing,
                        const LayoutMaterial& material, const ViewerOptions& options,
                        const ViewerHits& hits, double x, double y, bool autoCentre, bool fitted)
{
    EditOutcome out;
    if (editing.Separated())
        return out;
    state.layoutModified = true;
    out.rewrite = true;
    // An offcut under the pointer takes precedence over a scrap.
    const long hoveredLeftover = hits.offcut ? hits.offcut : hits.scrap;

    // The first click picks the leftover under the pointer, or none. A later click on a leftover
    // joins it with the picked one, and the pick is cleared.
    if (state.pickedLeftover == 0) {
        state.pickedLeftover = hoveredLeftover;
        out.redraw = true;
    } else if (hoveredLeftover != 0) {
        out.message = JoinLeftovers(state, material, options, state.pickedLeftover, hoveredLeftover);
        state.pickedLeftover = 0;
        out.redraw = true;
    }

    // Clicking the selected piece deselects it. Clicking another piece selects it and drops any
    // leftover pick.
    if (hits.piece != 0 && hits.piece == state.selectedPiece) {
        state.selectedPiece = 0;
    } else if (hits.piece != 0) {
        state.selectedPiece = hits.piece;
        state.pickedLeftover = 0;
    } else if (state.selectedPiece != 0 && hoveredLeftover != 0) {
        // A join just made may have taken the clicked leftover in.
        if (IsLeftover(state, hoveredLeftover)) {
            const EditOutcome placed =
                PlacePiece(state, material, options, state.selectedPiece, hoveredLeftover, y);
            out.message = placed.message ? placed.message : out.message;
            if (autoCentre && !placed.message)
                out.fit = FitKind::View;
        }
    } else if (state.selectedPiece != 0 &&
               (x > static_cast<double>(state.InnerWidth()) ||
                y > static_cast<double>(state.InnerHeight()))) {
        const EditOutcome moved = MovePiece(state, material, options, state.selectedPiece, x, y, fitted);
        out.fit = moved.fit;
    }
    out.redraw = true;
    // A join or placement may have removed the picked or selected element.
    DropStalePicks(state);
    return out;
}

// Returns without change unless p is a piece and o a leftover.
EditOutcome PlacePiece(LayoutState& state, const LayoutMaterial& material,
                       const ViewerOptions& options, long p, long o, double y)
{
    EditOutcome out;
    if (!IsPiece(state, p) || !IsLeftover(state, o))
        return out;
    const ViewerElement P = state.Element(p);
    const ViewerElement O = state.Element(o);
    const LL k = material.kerf, m = material.minRemainder;
    const LL px = P.x, py = P.y, pl = P.length, ph = P.height;
    const LL ox = O.x, oy = O.y, ol = O.length, oh = O.height;
    // A side fits when it leaves room for a kerf plus the minimum remainder, or when it matches O
    // exactly. With kerf 4, minimum 100 and O 1000 long, the length fits at 896 or less, or at
    // exactly 1000.
    const bool lengthRoom = pl <= ol - k - m;
    const bool heightRoom = ph <= oh - k - m;
    const bool fits = (lengthRoom && heightRoom) || (pl == ol && heightRoom) ||
                      (lengthRoom && ph == oh) || (pl == ol && ph == oh);
    LL nx = px, ny = py;
    if (fits) {
        // The old place becomes scrap only when it lay on the sheet.
        if (!OutsideSheet(state, p))
            StoreScrap(state, px, py, pl, ph);
        nx = ox;
        // A click at or past O's middle in y aligns P with O's far edge; otherwise P goes at O's
        // near edge.
        ny = y >= oy + oh * 0.5 ? oy + oh - ph : oy;
    } else {
        // A piece smaller than O in both sides but without kerf and remainder room gets message
        // 772.
        if (pl < ol && ph < oh) {
            out.message = 772;
            return out;
        }
        // O lies against P across one kerf: P slides into it; the last side that matches wins.
        const bool xWithin = ox <= px && px + pl <= ox + ol;
        const bool yWithin = oy <= py && py + ph <= oy + oh;
        enum class Side { None, Above, Below, Right, Left } side = Side::None;
        if (xWithin && py + ph + k == oy)
            side = Side::Above;
        if (xWithin && oy + oh + k == py)
            side = Side::Below;
        if (yWithin && px + pl + k == ox)
            side = Side::Right;
        if (yWithin && ox + ol + k == px)
            side = Side::Left;
        // P must lie within O's span and exactly one kerf from it. Otherwise nothing changes.
        if (side == Side::None)
            return out;
        // The strip left behind ends one kerf before P's new place, and never
        // reaches into O, which is split around P below.
        const LL along = std::min(side == Side::Above || side == Side::Below ? ph : pl,
                                  side == Side::Above || side == Side::Below ? oh : ol);
        switch (side) {
        // Worked case: P at y 0 with height 600, kerf 4, O at y 604 with height 200. ny is 204,
        // the scrap covers y 0 to 200, and P starts one kerf later.
        case Side::Above:
            ny = oy + oh - ph;
            StoreScrap(state, px, py, pl, along);
            break;
        case Side::Below:
            ny = oy;
            StoreScrap(state, px, py + ph - along, pl, along);
            break;
        case Side::Right:
            nx = ox + ol - pl;
            StoreScrap(state, px, py, along, ph);
            break;
        case Side::Left:
            nx = ox;
            StoreScrap(state, px + pl - along, py, along, ph);
            break;
        case Side::None:
            break;
        }
    }
    ViewerElement& piece = state.Element(p);
    piece.x = static_cast<int>(nx);
    piece.y = static_cast<int>(ny);
    // Runs with P at its new position, so O's remainder is cut around the piece's new place.
    SplitLeftoverAround(state, o, p, material.kerf);
    state.selectedPiece = 0;
    state.pickedLeftover = 0;
    state.layoutModified = true;
    TidyLeftovers(state, material, options);
    out.redraw = true;
    return out;
}

// The piece's old place becomes scrap when it lay on the sheet, and the piece is put at the point.
EditOutcome MovePiece(LayoutState& state, const LayoutMaterial& material,
                      const ViewerOptions& options, long p, double x, double y, bool fitted)
{
    EditOutcome out;
    if (!IsPiece(state, p))
        return out;
    if (!OutsideSheet(state, p)) {
        const ViewerElement P = state.Element(p);
        StoreScrap(state, P.x, P.y, P.length, P.height);
    }
    // Kept at 0 or more: a reading drops negative positions.
    ViewerElement& piece = state.Element(p);
    piece.x = PointToUnit(x);
    piece.y = PointToUnit(y);
    state.selectedPiece = 0;
    state.layoutModified = true;
    TidyLeftovers(state, material, options);
    // TidyLeftovers may have changed leftovers, so a stale leftover pick is cleared.
    DropStalePicks(state);
    if (fitted)
        out.fit = FitKind::View;
    out.redraw = true;
    return out;
}

namespace {

// The piece buttons ask for a selected piece lying off the sheet.
std::optional<EditOutcome> RefuseOnSheet(const LayoutState& state, int message)
{
    // Gives a beep when no piece is selected and the given message when the piece lies on the
    // sheet. Nullopt lets the caller go on.
    EditOutcome out;
    if (!IsPiece(state, state.selectedPiece)) {
        out.beep = true;
        return out;
    }
    if (!OutsideSheet(state, state.selectedPiece)) {
        out.message = message;
        return out;
    }
    return std::nullopt;
}

}  // namespace

// The removed piece's sizes and code become the values a later new-piece panel offers.
EditOutcome RemovePiece(LayoutState& state, LayoutEditing& editing, bool showDecimals)
{
    if (auto refused = RefuseOnSheet(state, 773))
        return *refused;
    ViewerElement& piece = state.Element(state.selectedPiece);
    editing.newPiece = {RealToText(piece.length, showDecimals), RealToText(piece.height, showDecimals),
                        std::to_string(piece.code)};
    piece.type = kLayoutTypeRemoved;
    state.selectedPiece = 0;
    state.layoutModified = true;
    EditOutcome out;
    out.redraw = true;
    out.rewrite = true;
    return out;
}

// Swaps the sides in place; the position is kept.
EditOutcome RotatePiece(LayoutState& state)
{
    if (auto refused = RefuseOnSheet(state, 774))
        return *refused;
    ViewerElement& piece = state.Element(state.selectedPiece);
    std::swap(piece.length, piece.height);
    state.selectedPiece = 0;
    state.layoutModified = true;
    EditOutcome out;
    out.redraw = true;
    return out;
}

// Binds the panel to the selected piece and disables the code field. AcceptPiecePanel reads that
// flag to tell a resize from a new piece.
EditOutcome OpenResizePanel(const LayoutState& state, PiecePanel& panel, bool showDecimals)
{
    if (auto refused = RefuseOnSheet(state, 775))
        return *refused;
    const ViewerElement& piece = state.Element(state.selectedPiece);
    panel.values = {RealToText(piece.length, showDecimals), RealToText(piece.height, showDecimals),
                    std::to_string(piece.code)};
    panel.codeEnabled = false;
    panel.piece = state.selectedPiece;
    return {};
}

PiecePanel NewPiecePanel(const LayoutEditing& editing)
{
    PiecePanel panel;
    panel.values = editing.newPiece;
    panel.codeEnabled = true;
    return panel;
}

// Both sizes, in tenths, must be at least 10 and no larger than the sheet's; otherwise message 776
// is shown and the panel stays open.
EditOutcome AcceptPiecePanel(LayoutState& state, const PiecePanel& panel, bool fitted)
{
    EditOutcome out;
    const std::optional<LL> width = ReadMillimetres(panel.values.width);
    const std::optional<LL> height = ReadMillimetres(panel.values.height);
    if (!width || !height || *width < 10 || *height < 10 || *width > state.sheetLength ||
        *height > state.sheetHeight) {
        out.message = 776;
        return out;
    }
    if (!panel.codeEnabled) {
        // A resize applies only if the bound index is still a piece, but the panel is hidden
        // either way.
        if (IsPiece(state, panel.piece)) {
            ViewerElement& piece = state.Element(panel.piece);
            piece.length = static_cast<int>(*width);
            piece.height = static_cast<int>(*height);
            state.layoutModified = true;
        }
    } else {
        // Parked above the sheet, where the user picks it up.
        const LL x = Round(state.sheetLength * 0.1);
        const LL y = Trunc(state.sheetHeight * 0.1) + state.sheetHeight;
        if (FitsInt32(y) &&
            StoreElement(state, kLayoutTypePiece, StrToIntDef0(panel.values.code),
                         static_cast<int>(x), static_cast<int>(y), static_cast<int>(*width),
                         static_cast<int>(*height), false, "", 0)) {
            // The element just stored is the last one.
            AssignColourGroup(state, state.ElementCount());
            state.layoutModified = true;
            if (fitted)
                out.fit = FitKind::View;
        }
    }
    out.redraw = true;
    out.hidePanel = true;
    return out;
}

// Works on the picked leftover; without one, beeps.
EditOutcome HalveLeftover(LayoutState& state, const LayoutMaterial& material)
{
    EditOutcome out;
    const long o = state.pickedLeftover;
    if (!IsLeftover(state, o)) {
        out.beep = true;
        return out;
    }
    const ViewerElement O = state.Element(o);
    const LL k = material.kerf;
    // With height 501 and kerf 4: Round(250.5) gives 250 (ties to even), so lower is 246 and upper
    // is 251, and 246 + 4 + 251 is 501.
    const LL lower = Round(O.height * 0.5) - k;
    // The two parts and the kerf between them fill the old leftover exactly.
    const LL upper = O.height - lower - k;
    if (lower < 1 || upper < 1 ||
        !StoreElement(state, kLayoutTypeDiscarded, 0, O.x, static_cast<int>(O.y + lower + k),
                      O.length, static_cast<int>(upper), false, "", 0)) {
        out.beep = true;
        return out;
    }
    // The original shrinks only after the upper part has been stored.
    state.Element(o).height = static_cast<int>(lower);
    state.pickedLeftover = 0;
    state.layoutModified = true;
    out.redraw = true;
    return out;
}

EditOutcome SetRepetitions(LayoutState& state, const std::string& text)
{
    EditOutcome out;
    out.hidePanel = true;
    std::string digits = text;
    // Blanks are removed first. A leading '+' is skipped because from_chars does not accept it.
    // Text that overflows int, or has characters left over, gives -1 and so message 785.
    RemoveBlanks(digits);
    int value = -1;
    if (IsSignedIntegerText(digits)) {
        const std::size_t from = digits.front() == '+' ? 1 : 0;
        const auto [end, ec] = std::from_chars(digits.data() + from, digits.data() + digits.size(), value);
        if (ec != std::errc() || end != digits.data() + digits.size())
            value = -1;
    }
    if (value < 0 || value > kMaxRepetitions) {
        out.message = 785;
        return out;
    }
    // The repetition count is kept in the first sheet element's x and mirrored in two fields.
    // Without a sheet element nothing changes, but the panel is still hidden.
    for (ViewerElement& e : state.elements) {
        if (e.type != kLayoutTypeSheet)
            continue;
        e.x = value;
        state.sheetRepetitions = value;
        state.figures.repetitions = value;
        state.layoutModified = true;
        out.rewrite = true;
        out.redraw = true;
        break;
    }
    return out;
}

EditOutcome StartSeparate(LayoutEditing& editing)
{
    EditOutcome out;
    // Starts only from Together and restarts the step count.
    if (editing.pullApart != PullApart::Together)
        return out;
    editing.pullApart = PullApart::Separating;
    editing.separateStep = 0;
    out.fit = FitKind::View;
    return out;
}

EditOutcome StartJoin(LayoutEditing& editing)
{
    if (editing.pullApart == PullApart::Separated)
        editing.pullApart = PullApart::Joining;
    return {};
}

EditOutcome PullApartTick(LayoutState& state, LayoutEditing& editing)
{
    EditOutcome out;
    if (editing.pullApart == PullApart::Separating) {
        // Offset is position times step over 30: x 3000 gives dx 1000 at step 10 and 2000 at step
        // 20.
        const int s = ++editing.separateStep;
        // At the last step each element stands two thirds of its own position further out.
        for (ViewerElement& e : state.elements) {
            e.dx = static_cast<int>(Round(static_cast<double>(e.x) * s / 30));
            e.dy = static_cast<int>(Round(static_cast<double>(e.y) * s / 30));
        }
        if (s >= kSeparateSteps)
            editing.pullApart = PullApart::Separated;
        out.fit = FitKind::Layout;
        out.redraw = true;
    } else if (editing.pullApart == PullApart::Joining) {
        bool apart = false;
        for (ViewerElement& e : state.elements) {
            // Each tick keeps two thirds, cut toward zero: 2000, 1333, 888, 592 and so on. A
            // nonzero offset always shrinks, so every offset reaches 0 and the state returns to
            // Together.
            e.dx = static_cast<int>(static_cast<LL>(e.dx) * 2 / 3);
            e.dy = static_cast<int>(static_cast<LL>(e.dy) * 2 / 3);
            apart = apart || e.dx != 0 || e.dy != 0;
        }
        out.redraw = true;
        out.fit = FitKind::Layout;
        if (!apart) {
            editing.pullApart = PullApart::Together;
            editing.separateStep = 0;
            out.fit = FitKind::View;
        }
    }
    return out;
}

// Clears all offsets at once, without the animation.
void ResetPullApart(LayoutState& state, LayoutEditing& editing)
{
    for (ViewerElement& e : state.elements)
        e.dx = e.dy = 0;
    editing.pullApart = PullApart::Together;
    editing.separateStep = 0;
}

EditButtons EditButtonStates(const LayoutState& state, const LayoutEditing& editing)
{
    EditButtons b;
    // Selection indices are 0 when nothing is chosen. Separate and routing are offered only while
    // the layout is together.
    b.remove = b.rotate = b.resize = state.selectedPiece > 0;
    b.divide = state.pickedLeftover > 0;
    b.separate = editing.pullApart == PullApart::Together;
    b.join = editing.pullApart == PullApart::Separated;
    b.routing = editing.pullApart == PullApart::Together;
    return b;
}

}  // namespace vor
