/*
 * Reads every layout file of a material in numbered order and sums them into LayoutTotals.
 * RunLayoutPass first writes any unsaved edit, then reads layouts 1, 2, 3 and onward in View mode
 * until one holds no elements. Along the way it collects the layout numbers, the largest sheet
 * side and the weighted figures, and calls eachLayout once per layout. The current layout number
 * is put back afterwards, also when a read throws. The price and yield methods then derive their
 * results from the summed areas.
 */
#include "vorplan/layoutview/layout_pass.h"

#include <algorithm>

#include "vorplan/common/real_helpers.h"

namespace vor {

TotalsPricing TotalsPricingOf(const LayoutMaterial& material, bool useSaleFactor)
{
    TotalsPricing p;
    p.purchasePrice = material.purchasePrice;
    p.saleFactor = material.saleFactor;
    p.cutPriceFactor = material.cutPriceFactor;
    p.weightPerArea = material.weightPerArea;
    p.useSaleFactor = useSaleFactor;
    return p;
}

void LayoutTotals::AddLayout(const LayoutFigures& figures)
{
    // Repetitions count extra copies, so a layout with repetitions 2 stands for 3 sheets and each
    // of its figures is weighted by 3.
    const long long times = static_cast<long long>(figures.repetitions) + 1;
    const double weight = static_cast<double>(times);
    ++layouts;

    // Sheet sizes are grouped by exact width and height, in the order first met.
    auto row = std::find_if(sheetSizes.begin(), sheetSizes.end(), [&](const SheetSizeRow& r) {
        return r.width == figures.sheetLength && r.height == figures.sheetHeight;
    });
    if (row == sheetSizes.end())
        sheetSizes.push_back({figures.sheetLength, figures.sheetHeight, times});
    else
        row->quantity += times;

    const double areaM2 = TenthsSquaredToM2(figures.sheetArea) * weight;
    // A negative sheet code is counted under offcuts, any other under sheets.
    if (figures.sheetCode >= 0) {
        sheets += times;
        sheetAreaM2 += areaM2;
    } else {
        offcuts += times;
        offcutAreaM2 += areaM2;
    }
    piecesPlaced += figures.pieceCount * times;
    pieceAreaM2 += TenthsSquaredToM2(figures.pieceArea) * weight;
    roundedPieceAreaM2 += figures.roundedPieceAreaM2 * weight;
    cuttingPriceBasis += figures.cuttingPriceBasis * weight;
}

double LayoutTotals::SheetPrice(const TotalsPricing& p) const
{
    // Purchase price times sheet area, times the sale factor only when asked; OffcutPrice does the
    // same for offcut area.
    return p.purchasePrice * sheetAreaM2 * (p.useSaleFactor ? p.saleFactor : 1.0);
}

double LayoutTotals::OffcutPrice(const TotalsPricing& p) const
{
    return p.purchasePrice * offcutAreaM2 * (p.useSaleFactor ? p.saleFactor : 1.0);
}

double LayoutTotals::MeanYield() const
{
    const double all = sheetAreaM2 + offcutAreaM2;
    // Piece area as a percentage of all sheet and offcut area; with no area at all the result is 0
    // instead of a division by zero.
    return all == 0 ? 0 : pieceAreaM2 / all * 100;
}

double LayoutTotals::RoundedMeanYield() const
{
    const double all = sheetAreaM2 + offcutAreaM2;
    return all == 0 ? 0 : roundedPieceAreaM2 / all * 100;
}

LayoutPassResult RunLayoutPass(LayoutState& state, const LayoutInputs& inputs, LayoutTotals& totals,
                               const std::function<void(const LayoutState&)>& eachLayout,
                               FileOps& ops)
{
    LayoutPassResult result;
    // The pass reads every file again, so an edit not yet written would be lost.
    if (state.layoutModified && !state.path.empty()) {
        // If this write fails, the pass stops before anything is cleared and returns the write's
        // message.
        result.message = RewriteLayoutFile(state, ops);
        if (result.message)
            return result;
    }

    const long long current = state.currentLayout;
    // Totals and runTotals start from zero here; ComputeLayoutStatistics adds to runTotals on each
    // read.
    state.runTotals = {};
    totals.Clear();
    state.layoutList.clear();
    state.largestSheetSide = 0;
    try {
        // No upper bound: the first number whose file is missing or empty ends the loop.
        for (long long number = 1;; ++number) {
            state.currentLayout = number;
            std::optional<std::string> message =
                ReadLayoutFile(state, inputs, false, LayoutReading::View, ops);
            // Only the first rewrite message is kept.
            if (message && !result.message)
                result.message = std::move(message);
            if (state.ElementCount() == 0)
                break;
            state.layoutList.push_back(number);
            state.largestSheetSide =
                std::max({state.largestSheetSide, state.sheetLength, state.sheetHeight});
            totals.AddLayout(state.figures);
            // eachLayout sees the state right after its layout was read and counted.
            if (eachLayout)
                eachLayout(state);
        }
    } catch (...) {
        // A layout that cannot be read ends the pass; what was read stands.
        state.layoutCount = static_cast<long long>(state.layoutList.size());
        state.currentLayout = current;
        throw;
    }
    state.layoutCount = static_cast<long long>(state.layoutList.size());
    state.currentLayout = current;
    // noLayouts is set only when the pass ends normally.
    result.noLayouts = state.layoutList.empty();
    return result;
}

}  // namespace vor
