/*
 * Reads a material's sheet table, offcut table and merged piece list, and loads them into the
 * optimiser's stock list and piece list. ReadMaterialInput only parses text into typed lines;
 * LoadStock and LoadPieces then check ranges and fill StockList and OptimiserWork from that
 * MaterialInput, so parsing runs without the working tables. Millimetre reals become tenths, and
 * values far out of range are held at a bound so they fail a range check instead of wrapping. The
 * checks only set status codes: loading goes on, so one call reports every bad line while still
 * filling the tables.
 */
#include "vorplan/optimiser/input_loading.h"

#include <algorithm>
#include <limits>
#include <set>

#include "vorplan/common/conversions.h"
#include "vorplan/common/real_helpers.h"
#include "vorplan/common/text_file.h"
#include "vorplan/orders/offcut_table.h"
#include "vorplan/orders/table_files.h"

namespace vor {

namespace {

// Held as 64 bits so it can be compared with the 64-bit sums of piece sizes and allowances in
// LoadPieces.
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// A file may hold any real ("1e300"). Such values are held at a bound far
// beyond every check, so they fail the check instead of failing the load.
constexpr double kLargestMillimetres = 1e17;
// Ten times kLargestMillimetres, so a held millimetre value and a held tenths value are the same
// bound.
constexpr std::int64_t kHeldTenths = 1'000'000'000'000'000'000;

// The largest row number whose code (minus ten times it) a stock entry holds.
constexpr std::int64_t kLargestOffcutRowTenths = std::numeric_limits<std::int32_t>::max() / 10 * 10;

// Three held values added together reach at most 3e18, which still fits in int64, so LoadPieces
// can add a size and two allowances without wrapping.
std::int64_t HoldTenths(std::int64_t tenths)
{
    return std::clamp(tenths, -kHeldTenths, kHeldTenths);
}

// Rounds to tenths; a value of 1e17 mm or more gives kHeldTenths, so "1e300" reads as 1e18 tenths.
std::int64_t TenthsRounded(double mm)
{
    if (mm >= kLargestMillimetres)
        return kHeldTenths;
    if (mm <= -kLargestMillimetres)
        return -kHeldTenths;
    return MillimetresToTenths(mm);
}

// The truncating twin of TenthsRounded, used for offcut fields, so "2.97" gives 29 tenths rather
// than 30.
std::int64_t TenthsTruncated(double mm)
{
    if (mm >= kLargestMillimetres)
        return kHeldTenths;
    if (mm <= -kLargestMillimetres)
        return -kHeldTenths;
    return MillimetresToTenthsTrunc(mm);
}

// Both bounds are inclusive: 1 and kMaxFileDimension pass, while 0 and negatives fail.
bool OutsideFileRange(long long value)
{
    return value < 1 || value > kMaxFileDimension;
}
bool OutsideQuantityRange(long long value)
{
    return value < 1 || value > kMaxLineQuantity;
}

// A file that cannot be read gives no lines, so a material without an offcut table simply loads no
// offcuts.
std::vector<std::string> LinesOrEmpty(const Path& path)
{
    std::optional<std::vector<std::string>> lines = ReadTextLines(path);
    return lines ? std::move(*lines) : std::vector<std::string>{};
}

// Multiplied in 64 bits because two 32-bit sides can overflow a 32-bit product.
std::int64_t Area(const StockEntry& entry)
{
    return std::int64_t{entry.length} * std::int64_t{entry.width};
}

// Stable, so equal areas keep the order they were read in; the list is
// short and often sorted already, so an insertion sort does.
void SortByArea(StockList& stock, bool increasing)
{
    // Entries are 1-based, and the count is capped at kStockCapacity so the sort never reads past
    // the table. Because the test is strict, increasing areas 6, 4, 6 become 4, 6, 6, with the two
    // 6s still in reading order.
    const long n = std::min(stock.count, kStockCapacity);
    for (long i = 2; i <= n; ++i) {
        const StockEntry entry = stock.entries[i];
        const std::int64_t area = Area(entry);
        long j = i - 1;
        while (j >= 1 &&
               (increasing ? Area(stock.entries[j]) > area : Area(stock.entries[j]) < area)) {
            stock.entries[j + 1] = stock.entries[j];
            --j;
        }
        stock.entries[j + 1] = entry;
    }
}

}  // namespace

// ---- Parsing -----------------------------------------------------------------------

std::vector<SheetTableLine> ParseSheetTableLines(const std::vector<std::string>& lines)
{
    // Each sheet line keeps both readings of its sizes: the whole-number fields are used for the
    // file range checks and the rounded tenths for the working size.
    std::vector<SheetTableLine> parsed;
    for (std::string line : lines) {
        // Text after a semicolon is dropped before the fields are read.
        CutAtSemicolon(line);
        const SheetLineFields f = ParseSheetLine(line);
        // Lines with no positive mark are skipped entirely and take no place in the result.
        if (f.mark <= 0)
            continue;
        parsed.push_back({f.code, f.quantity, f.widthWhole, f.heightWhole, TenthsRounded(f.width),
                          TenthsRounded(f.height)});
    }
    return parsed;
}

namespace {

// Each line of an offcut table split into its fields, split once for both
// the row codes and the rows.
std::vector<std::vector<std::string>> SplitOffcutRows(const std::vector<std::string>& lines)
{
    // Every line gets a row, even a short one, so a row's index stays that line's position in the
    // file.
    std::vector<std::vector<std::string>> rows;
    rows.reserve(lines.size());
    for (const std::string& line : lines)
        rows.push_back(SplitOffcutFields(line));
    return rows;
}

// Returns one code per line. Lines with fewer than two fields keep code 0 and never take part in
// the number checks.
std::vector<std::int64_t> OffcutRowCodesOfRows(const std::vector<std::vector<std::string>>& rows)
{
    // An offcut's code is minus ten times its row number. Numbers that are not
    // whole, not above 0 or repeated would give codes of stock sheets or one
    // code to two offcuts; then every offcut takes its line's position in the
    // file instead, as the editor numbers the rows of the file it loads.
    std::vector<std::int64_t> codes(rows.size(), 0);
    std::vector<bool> isRow(rows.size(), false);
    std::set<std::int64_t> numbers;
    bool numbersUsable = true;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::vector<std::string>& fields = rows[i];
        if (fields.size() < 2)
            continue;
        isRow[i] = true;
        // Read in tenths, so a row numbered "4" gives 40. A number that is not a multiple of ten
        // was not whole; "4.5" gives 45 and fails.
        const std::int64_t number = TenthsTruncated(StrToRealComma(fields[0]));
        // The cap keeps minus the number inside a 32-bit code. Any single bad or repeated number
        // switches every row to the position fallback, not just the bad one.
        if (number < 10 || number % 10 != 0 || number > kLargestOffcutRowTenths ||
            !numbers.insert(number).second)
            numbersUsable = false;
        codes[i] = -number;
    }
    if (!numbersUsable) {
        for (std::size_t i = 0; i < codes.size(); ++i)
            if (isRow[i])
                codes[i] = -10 * static_cast<std::int64_t>(i + 1);
    }
    return codes;
}

}  // namespace

std::vector<std::int64_t> OffcutRowCodes(const std::vector<std::string>& lines)
{
    return OffcutRowCodesOfRows(SplitOffcutRows(lines));
}

std::vector<OffcutTableLine> ParseOffcutTableLines(const std::vector<std::string>& lines)
{
    // The codes are worked out over all rows before the "+" filter below, so a row that is skipped
    // still holds its number and position.
    const std::vector<std::vector<std::string>> rows = SplitOffcutRows(lines);
    const std::vector<std::int64_t> codes = OffcutRowCodesOfRows(rows);
    std::vector<OffcutTableLine> parsed;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::vector<std::string>& fields = rows[i];
        if (fields.size() < 2 || fields[1] != "+")
            continue;
        // Fields are numbered from 1. A field that is missing reads as 0, which then fails the
        // range checks in LoadStock.
        const auto tenths = [&fields](std::size_t field) {
            return field <= fields.size() ? TenthsTruncated(StrToRealComma(fields[field - 1])) : 0;
        };
        // The third field is a count: "2.7" gives 27 tenths and then 2 after the division. The
        // fourth and fifth fields stay in tenths.
        parsed.push_back({codes[i], tenths(3) / 10, tenths(4), tenths(5)});
    }
    return parsed;
}

std::vector<PieceListLine> ParsePieceListLines(const std::vector<std::string>& lines)
{
    std::vector<PieceListLine> parsed;
    // The number counts every line read, skipped ones included, so it names the file line in error
    // details.
    long lineNumber = 0;
    for (std::string line : lines) {
        // Parsing stops once kPieceCapacity lines are held; later lines are not read.
        if (static_cast<long>(parsed.size()) >= kPieceCapacity)
            break;
        ++lineNumber;
        CutAtSemicolon(line);
        const PieceLineFields f = ParsePieceLine(line);
        if (f.mark <= 0)
            continue;
        parsed.push_back({lineNumber, f.quantity, f.widthWhole, f.heightWhole,
                          TenthsRounded(f.width), TenthsRounded(f.height)});
    }
    return parsed;
}

MaterialInput ReadMaterialInput(const DataFolders& folders, long long code, long long position)
{
    MaterialInput input;
    // The material code picks both tables, and the position also picks the merged piece list.
    input.sheets = ParseSheetTableLines(LinesOrEmpty(SheetTableFile(folders, code)));
    input.offcuts = ParseOffcutTableLines(LinesOrEmpty(OffcutTableFile(folders, code)));
    input.pieces = ParsePieceListLines(LinesOrEmpty(MergedPieceListFile(folders, position, code)));
    return input;
}

// ---- Loading -----------------------------------------------------------------------

void LoadStock(const MaterialInput& input, const CalcOptions& options,
               const std::optional<CandidateSheet>& candidate, StockList& stock, RunStatus& status)
{
    // Only the count is reset; entries from an earlier load are overwritten as new ones are
    // appended.
    stock.count = 0;

    // A candidate sheet takes the place of the whole sheet table, with code 1 and
    // kBestSizeSheetQuantity, but offcuts are still added below when they are enabled.
    if (candidate) {
        // The sizes come from the search boxes, not from a file: only what a
        // sheet length cannot hold is refused.
        if (candidate->length > kMaxFileDimension)
            status.Set(StatusCode::BadSheetLength);
        if (candidate->width > kMaxFileDimension)
            status.Set(StatusCode::BadSheetWidth);
        stock.Append({ClampToInt32(candidate->length), ClampToInt32(candidate->width),
                      kBestSizeSheetQuantity, 1},
                     status);
    } else if (options.useSheets) {
        for (const SheetTableLine& line : input.sheets) {
            if (OutsideQuantityRange(line.quantity))
                status.Set(StatusCode::BadSheetQuantity);
            // A real the integer reading cuts short ("3e8") can still give a
            // length beyond the 32-bit working length.
            if (OutsideFileRange(line.lengthWhole) || !FitsInt32(line.length))
                status.Set(StatusCode::BadSheetLength);
            if (OutsideFileRange(line.widthWhole) || !FitsInt32(line.width))
                status.Set(StatusCode::BadSheetWidth);
            // With infinite sheets the file quantity is still checked, but it is replaced here.
            const std::int32_t quantity =
                options.infiniteSheets ? kInfiniteSheetQuantity : line.quantity;
            // Clamping keeps an out-of-range size in 32 bits once its status is set, so the append
            // itself cannot wrap.
            stock.Append({ClampToInt32(line.length), ClampToInt32(line.width), quantity, line.code},
                         status);
        }
    }

    if (options.useOffcuts) {
        for (const OffcutTableLine& line : input.offcuts) {
            if (OutsideQuantityRange(line.quantity))
                status.Set(StatusCode::BadSheetQuantity);
            if (OutsideFileRange(line.length))
                status.Set(StatusCode::BadSheetLength);
            if (OutsideFileRange(line.width))
                status.Set(StatusCode::BadSheetWidth);
            stock.Append({ClampToInt32(line.length), ClampToInt32(line.width),
                          ClampToInt32(line.quantity), ClampToInt32(line.code)},
                         status);
        }
    }

    // Any order other than Increasing sorts by decreasing area. Because the sort is stable, sheets
    // and offcuts of equal area keep sheets first.
    SortByArea(stock, options.sheetOrder == SheetOrder::Increasing);
}

void LoadPieces(const MaterialInput& input, const CalcOptions& options, OptimiserWork& work)
{
    PieceList& list = work.pieces;
    RunStatus& status = work.status;
    list.count = 0;
    work.totalPieces = 0;
    // Starts above any expected size so the first piece lowers it; with no pieces and no extra
    // piece it stays at 100000.
    work.smallestDimension = 100000;
    work.largestDimension = 0;
    work.extraProduction = false;

    // Borders and allowances are added to every piece. Each term is held first, so their sum and
    // the piece size stay inside int64.
    const std::int64_t addLength =
        HoldTenths(options.pieceBorderWidth) + HoldTenths(options.material.pieceAllowanceLength);
    const std::int64_t addWidth =
        HoldTenths(options.pieceBorderHeight) + HoldTenths(options.material.pieceAllowanceWidth);

    for (const PieceListLine& line : input.pieces) {
        if (!list.HasRoom())
            break;
        // The file quantity times the run multiplier, worked out in 64 bits. For example, 20000 ×
        // 3 = 60000 is kept whole for the totals.
        const std::int64_t quantity = std::int64_t{line.quantity} * options.multiplier;
        // The file's width becomes the piece length and its height becomes the piece width;
        // MakeOrderTable maps them the same way so that labels match.
        const std::int64_t length = HoldTenths(line.width) + addLength;
        const std::int64_t width = HoldTenths(line.height) + addWidth;
        // Ids are list positions 1..count, which CommitBest later maps back after sorting has
        // moved the pieces.
        list.Append({static_cast<std::int32_t>(list.count + 1), ClampToInt32(length),
                     ClampToInt32(width), ClampToInt32(quantity)});
        work.totalPieces += quantity;
        // These extremes use the whole-number file sizes, without borders or allowances.
        work.smallestDimension =
            std::min({work.smallestDimension, line.widthWhole, line.heightWhole});
        work.largestDimension =
            std::max({work.largestDimension, line.widthWhole, line.heightWhole});

        // A later failing line overwrites the detail, so the detail names the last bad line.
        const auto setWithDetail = [&](StatusCode code) {
            status.Set(code);
            status.detail = PieceLineDetailText(line.quantity, line.lineNumber);
        };
        if (length < 1)
            setWithDetail(StatusCode::BadExtraPieceOrLength);
        if (width < 1)
            setWithDetail(StatusCode::BadSearchedWidth);
        // The quantity checks use the file quantity, before the multiplier is applied.
        if (line.quantity > kMaxLineQuantity)
            setWithDetail(StatusCode::PieceQuantityAbove30000);
        if (line.quantity < 1)
            setWithDetail(StatusCode::PieceQuantityBelow1);
        // Borders and allowances can take a size past the 32-bit working length.
        if (OutsideFileRange(line.widthWhole) || length > kInt32Max)
            status.Set(StatusCode::BadPieceWidth);
        if (OutsideFileRange(line.heightWhole) || width > kInt32Max)
            status.Set(StatusCode::BadPieceHeight);
    }

    // The extra piece is appended after every file piece with id -1. SortPieces leaves the last
    // piece out when extra production is on, so it stays last.
    if (options.extraProduction) {
        const Piece extra{-1, ClampToInt32(options.extraPieceLength),
                          ClampToInt32(options.extraPieceWidth), kExtraPieceQuantity};
        list.Append(extra);
        work.extraProduction = true;
        work.totalPieces += kExtraPieceQuantity;
        work.smallestDimension = std::min({work.smallestDimension, extra.length, extra.width});
        const auto bad = [](std::int64_t size) {
            return size < 1 || size > kMaxExtraPieceDimension;
        };
        if (bad(options.extraPieceLength) || bad(options.extraPieceWidth))
            status.text = StatusCode::BadExtraPieceOrLength;
    }

    // The count and total checks run after the extra piece is added, so they include it.
    list.CheckCount(status);
    if (work.totalPieces > kMaxTotalPieces)
        status.text = StatusCode::TooManyPiecesInTotal;
}

}  // namespace vor
