/*
 * Writes and reads the optimiser's layout text files. Each best layout is first written as a
 * temporary file of numeric columns. WriteLayoutFiles later reads every temporary file in number
 * order, labels piece lines with order lines from the merged piece list, adds a borders line after
 * each sheet line, and writes the final file. The OrderTable's remaining quantities are used up
 * across all layouts, so earlier layout numbers take their order lines first. Strip layouts have a
 * separate writer. ParseInto is shared by the final-file builder and the readers, so both read the
 * columns the same way.
 */
#include "vorplan/optimiser/layout_files.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <system_error>

#include "vorplan/common/codec.h"
#include "vorplan/common/conversions.h"
#include "vorplan/common/errors.h"
#include "vorplan/common/real_helpers.h"
#include "vorplan/common/text_file.h"
#include "vorplan/orders/table_files.h"

namespace vor {

namespace {

// Codes carried in LayoutFileProblem; Text and WarningLine pick their wording by comparing against
// kTempReadError.
constexpr int kTempWriteError = 3003;
constexpr int kTempReadError = 2007;

// Values far beyond any sheet are held here, so that sums of them cannot
// wrap and they simply match nothing.
constexpr std::int64_t kHeld = 1'000'000'000'000'000'000;
// The same bound as the input loader uses, so both convert out-of-range reals alike.
constexpr double kLargestMillimetres = 1e17;

std::int64_t Hold(std::int64_t value)
{
    // The sum of two held values, at most 2e18, fits in int64, so allowance sums cannot wrap.
    return std::clamp(value, -kHeld, kHeld);
}

// The piece loader's conversion, so that a placed piece and its order line
// meet in the same tenths.
std::int32_t OrderTenths(double mm)
{
    // NaN or infinity gives 0 tenths. Placed pieces have sizes of at least 1, so such a line never
    // matches one.
    if (!std::isfinite(mm))
        return 0;
    if (mm >= kLargestMillimetres)
        return std::numeric_limits<std::int32_t>::max();
    if (mm <= -kLargestMillimetres)
        return std::numeric_limits<std::int32_t>::min();
    return ClampToInt32(MillimetresToTenths(mm));
}

void AppendHeader(std::vector<std::string>& lines, std::string_view title, std::string_view columns)
{
    // Title, blank, columns, blank: four lines, which is why the callers reserve four more than
    // their element count.
    lines.emplace_back(title);
    lines.emplace_back();
    lines.emplace_back(columns);
    lines.emplace_back();
}

std::string FinalLine(long long type, long long code, long long x, long long y, long long length,
                      long long height, std::string_view description, long long order)
{
    // The description is made safe for a single field first, and the order goes in a six-wide
    // column with the same padding call as the numbers.
    return LayoutElementColumns(type, code, x, y, length, height) + " " +
           LayoutFileDescription(description) + " " + IntToStrPad(order, -6);
}

// True when a field's digit run goes past what an int holds: StrToIntDef0
// then reads only the digits before the overflow.
bool IntegerFieldOverflows(std::string_view text)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // The negative limit is one larger: "-2147483648" fits, but "2147483648" overflows at its last
    // digit. Reading stops at the first non-digit, so "12abc" never overflows.
    const long long limit = negative ? -static_cast<long long>(std::numeric_limits<int>::min())
                                     : std::numeric_limits<int>::max();
    long long value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > limit)
            return true;
    }
    return false;
}

bool ParseInto(std::string_view line, SplitFieldArrays& fields, LayoutFileLine& out)
{
    std::string text(line);
    CutAtSemicolon(text);
    // Lines of three characters or fewer, such as blank lines, carry no element.
    if (Utf8Length(text) <= 3)
        return false;
    SplitFieldsFirst15(text, ' ', fields);
    if (fields.count == 0)
        return false;
    // Fields are 1-based: type, code, x, y, length, height, description, then order. The callers
    // reuse `fields` and `out` for each line, and every field is reassigned on every call.
    out.type = fields.ints[1];
    out.code = fields.ints[2];
    out.x = fields.ints[3];
    out.y = fields.ints[4];
    out.length = fields.ints[5];
    out.height = fields.ints[6];
    out.description = fields.texts[7];
    out.order = fields.ints[8];
    out.fieldCount = fields.count;
    // Reset on each call so that a flag from the previous line does not carry over. The
    // description field (7) is text and is not checked.
    out.numberTooLarge = false;
    for (long i : {1, 2, 3, 4, 5, 6, 8})
        if (i <= fields.count && IntegerFieldOverflows(fields.texts[i]))
            out.numberTooLarge = true;
    return true;
}

// The order line a piece line of `repetitions` sheets is labelled with: the
// first of its size (as placed, then turned) whose quantity left covers every
// repetition, so that one customer's pieces never go to a line that wanted
// fewer; failing that, the first of its size with anything left.
OrderLine* FindOrderLine(OrderTable& orders, std::int64_t length, std::int64_t height,
                         long long repetitions, const LayoutFileSettings& settings)
{
    // Order lines hold the file sizes, while placed pieces include borders and allowances, so the
    // allowances are added before comparing. With an order of 5000×3000 and allowances of 20 and
    // 10, the order matches a piece of 5020×3010, or a turned piece of 3010×5020.
    const std::int64_t addLength = Hold(settings.lengthAllowance);
    const std::int64_t addWidth = Hold(settings.widthAllowance);
    const auto find = [&](long long needed) -> OrderLine* {
        for (OrderLine& line : orders)
            if (line.remaining >= needed && line.length + addLength == length &&
                line.width + addWidth == height)
                return &line;
        for (OrderLine& line : orders)
            if (line.remaining >= needed && line.length + addLength == height &&
                line.width + addWidth == length)
                return &line;
        return nullptr;
    };
    // A repetition count of zero or below still needs at least one piece left.
    if (OrderLine* covering = find(std::max(repetitions, 1LL)))
        return covering;
    return find(1);
}

void RemoveQuietly(const Path& path)
{
    // The error_code overload reports a missing file or a failure here instead of throwing, and
    // the error is dropped.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

std::string StripLine(int type, std::int64_t x, std::int64_t y, std::int64_t width,
                      std::int64_t height, std::string_view description)
{
    // Fields are type, code 1, x, y, width, height, description and order 0, with single blanks
    // and no padding.
    return IntToStrPad(type, 0) + " 1 " + IntToStrPad(x, 0) + " " + IntToStrPad(y, 0) + " " +
           IntToStrPad(width, 0) + " " + IntToStrPad(height, 0) + " " + std::string(description) +
           " 0";
}

}  // namespace

std::string LayoutFileProblem::Text() const
{
    // This wording already includes the path, so WarningLine adds the path only for the other
    // codes and never shows it twice.
    if (code == kTempReadError)
        return "Internal error 2007: Acesso ao arquivo " + path.string();
    return "Internal error " + IntToStrPad(code, 0);
}

std::string LayoutFileProblem::WarningLine() const
{
    if (code == kTempReadError)
        return LayoutFileWarning(Text());
    return LayoutFileWarning(Text() + ": " + path.string());
}

std::string LayoutFileWarning(std::string_view text)
{
    return " Atenção: " + std::string(text);
}

std::string LayoutElementColumns(long long type, long long code, long long x, long long y,
                                 long long length, long long height)
{
    // The type takes five columns, the code six and each coordinate or size eight.
    std::string line = IntToStrPad(type, -5);
    // A value as wide as its column would run into the one before it and
    // both would read as one number, so it gets a blank of its own.
    const auto column = [&line](long long value, int width) {
        std::string text = IntToStrPad(value, -width);
        // For example, code 123456 fills its six columns and does not start with a blank, so it
        // gets one; 12345 is padded and needs none.
        if (text.size() >= static_cast<std::size_t>(width) && text.front() != ' ')
            line += ' ';
        line += text;
    };
    column(code, 6);
    column(x, 8);
    column(y, 8);
    column(length, 8);
    column(height, 8);
    return line;
}

std::string LayoutFileDescription(std::string_view text)
{
    std::string s(text);
    // A semicolon would be cut off by CutAtSemicolon when the line is read back, and the other
    // characters would break the line.
    for (char& c : s)
        if (c == ';' || c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    TrimBlanks(s);
    // An empty description becomes "---" so the line always keeps its description field and the
    // order stays in field 8.
    if (s.empty())
        return "---";
    // Inner blanks become underscores so that splitting on blanks keeps the description as one
    // field.
    BlankToUnderscore(s);
    return s;
}

// ---- Temporary layout file -------------------------------------------------

std::vector<std::string> TempLayoutFileLines(const BestLayout& layout)
{
    std::vector<std::string> lines;
    // Negative counts are treated as zero for the reservation; the loop below then adds no element
    // lines.
    lines.reserve(static_cast<std::size_t>(std::max(layout.count, 0L)) + 4);
    AppendHeader(lines, kTempLayoutTitle, kTempLayoutColumns);
    for (long i = 1; i <= layout.count; ++i) {
        // Elements are 1-based, as StoreBest fills them.
        const LayoutElement& e = layout.elements[i];
        lines.push_back(LayoutElementColumns(static_cast<std::int32_t>(e.type), e.code, e.x, e.y,
                                             e.length, e.height));
    }
    return lines;
}

std::optional<LayoutFileProblem> WriteTempLayoutFile(const DataFolders& folders,
                                                     long long layoutNumber, long long material,
                                                     const BestLayout& layout, FileOps& ops)
{
    const Path path = TempLayoutFile(folders, layoutNumber, material);
    try {
        WriteFileAtomically(path, EncodeTextLines(TempLayoutFileLines(layout)), ops);
    } catch (const IoError&) {
        // Only IoError becomes a problem; any other exception passes to the caller. On success the
        // result is empty.
        return LayoutFileProblem{kTempWriteError, path};
    }
    return std::nullopt;
}

// ---- Order table -------------------------------------------------------------

OrderTable MakeOrderTable(const std::vector<std::string>& lines, int multiplier)
{
    OrderTable orders;
    for (const std::string& raw : lines) {
        std::string line = raw;
        CutAtSemicolon(line);
        const PieceLineFields f = ParsePieceLine(line);
        if (f.mark <= 0)
            continue;
        OrderLine order;
        order.code = f.code;
        // Width and height map to length and width as in LoadPieces, and OrderTenths rounds as the
        // loader does, so equal file sizes meet.
        order.length = OrderTenths(f.width);
        order.width = OrderTenths(f.height);
        // Multiplied in 64 bits, as the loader multiplies piece quantities.
        order.remaining = static_cast<long long>(f.quantity) * multiplier;
        order.description = f.description;
        order.order = f.orderNumber;
        orders.push_back(std::move(order));
    }
    return orders;
}

OrderTable ReadOrderTable(const Path& mergedPieceList, int multiplier)
{
    const std::optional<std::vector<std::string>> lines = ReadTextLines(mergedPieceList);
    // An unreadable list gives an empty table, so no piece line is relabelled.
    return lines ? MakeOrderTable(*lines, multiplier) : OrderTable{};
}

long long PiecesSelected(const OrderTable& orders)
{
    // Before labelling this is the total ordered; after labelling it is what was left unplaced.
    long long sum = 0;
    for (const OrderLine& line : orders)
        sum += line.remaining;
    return sum;
}

// ---- Layout file -------------------------------------------------------------

LayoutFileSettings MakeLayoutFileSettings(const CalcOptions& options, std::string stockSheetText,
                                          std::string offcutSheetText)
{
    LayoutFileSettings settings;
    settings.borders = options.EffectiveSheetBorders();
    // The same sums LoadPieces adds to every piece, so FindOrderLine can add them to order sizes
    // and meet the placed sizes.
    settings.lengthAllowance =
        Hold(options.pieceBorderWidth) + Hold(options.material.pieceAllowanceLength);
    settings.widthAllowance =
        Hold(options.pieceBorderHeight) + Hold(options.material.pieceAllowanceWidth);
    settings.stockSheetText = std::move(stockSheetText);
    settings.offcutSheetText = std::move(offcutSheetText);
    return settings;
}

std::vector<std::string> LayoutFileLines(const std::vector<std::string>& tempLines,
                                         const LayoutFileSettings& settings, OrderTable& orders,
                                         long long& piecesPlaced)
{
    std::vector<std::string> out;
    out.reserve(tempLines.size() + 1);
    AppendHeader(out, kLayoutTitle, kLayoutColumns);

    SplitFieldArrays fields;
    LayoutFileLine e;
    // Carried across lines: each sheet line sets it and the piece lines after it use it. Pieces
    // before any sheet line count once.
    long long repetitions = 1;
    for (const std::string& raw : tempLines) {
        if (!ParseInto(raw, fields, e))
            continue;
        long long code = e.code;
        std::string_view description = e.description;
        long long order = e.order;

        if (e.type == kLayoutTypeSheet) {
            // CommitBest stores the extra repetitions in the sheet's x column, so a sheet laid out
            // three times holds x = 2.
            repetitions = static_cast<long long>(e.x) + 1;
            description = e.code >= 0 ? settings.stockSheetText : settings.offcutSheetText;
        } else if (e.type == kLayoutTypePiece && e.code >= 0) {
            if (OrderLine* match =
                    FindOrderLine(orders, e.length, e.height, repetitions, settings)) {
                code = match->code;
                description = match->description;
                order = match->order;
                // Added to the caller's running total, which spans every layout file.
                piecesPlaced += repetitions;
                match->remaining -= repetitions;
            }
        }
        // An unmatched piece keeps its temporary code, description and order.
        out.push_back(FinalLine(e.type, code, e.x, e.y, e.length, e.height, description, order));

        if (e.type == kLayoutTypeSheet) {
            const SheetBorders& b = settings.borders;
            out.push_back(FinalLine(kLayoutTypeBorders, 0, b.left, b.right, b.bottom, b.top,
                                    kBordersDescription, 0));
        }
    }
    return out;
}

LayoutFilesResult WriteLayoutFiles(const DataFolders& folders, long long material,
                                   long long layoutCount, const LayoutFileSettings& settings,
                                   OrderTable& orders, FileOps& ops)
{
    LayoutFilesResult result;
    for (long long number = 1; number <= layoutCount; ++number) {
        const Path temp = TempLayoutFile(folders, number, material);
        const Path target = LayoutFile(folders, number, material);
        const std::optional<std::vector<std::string>> tempLines = ReadTextLines(temp);
        if (!tempLines) {
            result.problems.push_back({kTempReadError, temp});
            // Removing the final file means no file from an earlier run stays under this number.
            RemoveQuietly(target);
            continue;
        }
        const std::vector<std::string> lines =
            LayoutFileLines(*tempLines, settings, orders, result.piecesPlaced);
        WriteFileAtomically(target, EncodeTextLines(lines), ops);
    }
    return result;
}

// ---- Strip variant -----------------------------------------------------------

bool HoldsStrips(const StripLayout& layout)
{
    // Entries with state 1 are strips; every other state is written as an offcut.
    return std::any_of(layout.entries.begin(), layout.entries.end(),
                       [](const StripLayoutEntry& e) { return e.state == 1; });
}

std::vector<std::string> StripLayoutFileLines(const StripLayout& layout)
{
    std::vector<std::string> lines;
    lines.reserve(layout.entries.size() + 4);
    // Unlike AppendHeader, no blank line follows the columns line.
    lines.emplace_back(kStripLayoutTitle);
    lines.emplace_back();
    lines.emplace_back(kLayoutColumns);
    // The sheet line holds the further-sheet count in its x column, as the optimiser's sheet lines
    // hold their extra repetitions.
    lines.push_back("0 1 " + IntToStrPad(layout.furtherSheets, 0) + " 0 " +
                    IntToStrPad(layout.sheetWidth, 0) + " " + IntToStrPad(layout.sheetHeight, 0) +
                    " Chapa_PCI 0");
    for (const StripLayoutEntry& e : layout.entries)
        if (e.state == 1)
            lines.push_back(StripLine(kLayoutTypePiece, e.x, e.y, e.width, e.height, "Tira_PCI"));
    for (const StripLayoutEntry& e : layout.entries)
        if (e.state != 1)
            lines.push_back(StripLine(kLayoutTypeOffcut, e.x, e.y, e.width, e.height, "Retalho"));
    return lines;
}

std::vector<long long> WriteStripLayoutFiles(const DataFolders& folders, long long material,
                                             const std::vector<StripLayout>& layouts, FileOps& ops)
{
    std::vector<long long> failed;
    long long number = 0;
    for (const StripLayout& layout : layouts) {
        // Layouts without strips take no number, so the files stay numbered without gaps.
        if (!HoldsStrips(layout))
            continue;
        ++number;
        try {
            WriteFileAtomically(LayoutFile(folders, number, material),
                                EncodeTextLines(StripLayoutFileLines(layout)), ops);
        } catch (const IoError&) {
            // A failed write is recorded by its number, and the remaining layouts are still
            // written.
            failed.push_back(number);
        }
    }
    // No layout of an earlier run may follow the last one.
    RemoveQuietly(LayoutFile(folders, number + 1, material));
    return failed;
}

// ---- Reading -----------------------------------------------------------------

std::optional<LayoutFileLine> ParseLayoutLine(std::string_view line)
{
    SplitFieldArrays fields;
    LayoutFileLine parsed;
    // Nullopt marks a line that ParseInto refuses, such as a short line.
    if (!ParseInto(line, fields, parsed))
        return std::nullopt;
    return parsed;
}

LayoutFileContents ParseLayoutFileContents(const std::vector<std::string>& lines)
{
    LayoutFileContents contents;
    SplitFieldArrays fields;
    LayoutFileLine parsed;
    for (const std::string& line : lines) {
        if (!ParseInto(line, fields, parsed))
            continue;
        // Lines past kLayoutFileLineCapacity are counted rather than stored, so the caller can
        // tell how many were dropped. Refused lines are not counted.
        if (static_cast<long>(contents.lines.size()) < kLayoutFileLineCapacity)
            contents.lines.push_back(parsed);
        else
            ++contents.linesLeftOut;
    }
    return contents;
}

std::optional<LayoutFileContents> ReadLayoutFileContents(const Path& path)
{
    const std::optional<std::vector<std::string>> lines = ReadTextLines(path);
    // Nullopt distinguishes an unreadable file from one that holds no element lines.
    if (!lines)
        return std::nullopt;
    return ParseLayoutFileContents(*lines);
}

}  // namespace vor
