// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "map/maplayout.h"
#include "model/element.h"
#include "model/filetext.h"

#include <cstdint>
#include <string>

namespace vantrel {

class ElementsList;
class ScenarioTable;
class ReadLog;
class Surface;
class XmlDocument;
class XmlWriter;

enum class VoraZodaDrawingPhase { Grayed, Dimmed, Colored };

/// The settings of a map that the settings dialog edits and the project file keeps, as one
/// value: the dialog reads and writes it whole, and a change of settings is one step.
struct MapSettings {
    std::int32_t drawingAreaWidth = 1000;
    std::int32_t drawingAreaHeight = 600;
    std::int32_t leftMargin = 10;
    std::int32_t titlesAreaWidth = 200;
    std::int32_t rightMargin = 50;
    std::int32_t topMargin = 10;
    std::int32_t bottomMargin = 10;
    double minTippingPointValue = 0.0;
    double maxTippingPointValue = 100.0;
    std::int32_t yOffset = 5;
    std::int32_t overshoot = 10;
    std::int32_t ticksXAxis = 11;
    bool showXAxis = true;
    std::string xAxisTitle = "[no caption]";
    std::int32_t xAxisDecimalPlaces = 0;
    std::int32_t fontSize = 12;

    bool operator==(const MapSettings&) const = default;
};

/// One of two layers of the map, for a view that keeps a picture of what stays put while a
/// handle is dragged and paints only what moves over it: the elements marked in `moving`
/// (their lines, transfers, stations and captions), or everything else (the other elements,
/// the start line unless the current situation is marked, the credit line and the axis).
struct MapLayer {
    const std::vector<char>* moving = nullptr;
    bool movingPart = false;
    bool includes(int index) const
    {
        const bool marked = moving && index >= 0 &&
                            static_cast<std::size_t>(index) < moving->size() &&
                            (*moving)[static_cast<std::size_t>(index)] != 0;
        return marked == movingPart;
    }
};

/// The settings of one pathway map, the geometry derived from them (the bands of the picture,
/// the mapping between axis values and x pixels, each element's row and extent) and the
/// painting of the map onto a Surface. Drawing and hit testing read the project and leave it
/// as it was; what a drawing derives is a MapLayout. Coordinates are whole pixels, origin
/// top-left, y downwards.
class PathwayGraphics {
public:
    /// Pixel positions are kept within this many pixels of the origin, so that settings or
    /// values from a damaged file cannot overflow the integer geometry.
    static constexpr std::int64_t MaxCoordinate = 10'000'000;

    // Limits of the painting against settings from a damaged file; the settings dialog never
    // produces values outside them.
    /// At most this many value-axis ticks, both ends included.
    static constexpr std::int32_t MaxTicks = 1000;
    /// Font sizes are kept within [MinFontSize, MaxFontSize] points.
    static constexpr std::int32_t MinFontSize = 1;
    static constexpr std::int32_t MaxFontSize = 200;
    /// At most this many decimals on the value axis.
    static constexpr std::int32_t MaxDecimalPlaces = 18;
    /// Stripes are painted only inside a window of at most this many pixels per side, so a
    /// huge drawing area cannot turn one line into millions of stripes.
    static constexpr std::int32_t MaxPaintedExtent = 32768;

    /// The one-line credit at the foot of every map.
    static constexpr const char* CreditText = "Drawn with Vantrel";

    // Settings with the defaults of a new map view.
    std::int32_t drawingAreaWidth() const { return m_settings.drawingAreaWidth; }
    void setDrawingAreaWidth(std::int32_t v) { m_settings.drawingAreaWidth = v; }
    std::int32_t drawingAreaHeight() const { return m_settings.drawingAreaHeight; }
    void setDrawingAreaHeight(std::int32_t v) { m_settings.drawingAreaHeight = v; }
    std::int32_t leftMargin() const { return m_settings.leftMargin; }
    void setLeftMargin(std::int32_t v) { m_settings.leftMargin = v; }
    std::int32_t titlesAreaWidth() const { return m_settings.titlesAreaWidth; }
    void setTitlesAreaWidth(std::int32_t v) { m_settings.titlesAreaWidth = v; }
    std::int32_t rightMargin() const { return m_settings.rightMargin; }
    void setRightMargin(std::int32_t v) { m_settings.rightMargin = v; }
    std::int32_t topMargin() const { return m_settings.topMargin; }
    void setTopMargin(std::int32_t v) { m_settings.topMargin = v; }
    std::int32_t bottomMargin() const { return m_settings.bottomMargin; }
    void setBottomMargin(std::int32_t v) { m_settings.bottomMargin = v; }
    double minTippingPointValue() const { return m_settings.minTippingPointValue; }
    void setMinTippingPointValue(double v) { m_settings.minTippingPointValue = v; }
    double maxTippingPointValue() const { return m_settings.maxTippingPointValue; }
    void setMaxTippingPointValue(double v) { m_settings.maxTippingPointValue = v; }
    std::int32_t yOffset() const { return m_settings.yOffset; }
    void setYOffset(std::int32_t v) { m_settings.yOffset = v; }
    std::int32_t overshoot() const { return m_settings.overshoot; }
    void setOvershoot(std::int32_t v) { m_settings.overshoot = v; }
    std::int32_t ticksXAxis() const { return m_settings.ticksXAxis; }
    void setTicksXAxis(std::int32_t v) { m_settings.ticksXAxis = v; }
    bool showXAxis() const { return m_settings.showXAxis; }
    void setShowXAxis(bool v) { m_settings.showXAxis = v; }
    const std::string& xAxisTitle() const { return m_settings.xAxisTitle; }
    void setXAxisTitle(const std::string& v) { m_settings.xAxisTitle = v; }
    std::int32_t xAxisDecimalPlaces() const { return m_settings.xAxisDecimalPlaces; }
    void setXAxisDecimalPlaces(std::int32_t v) { m_settings.xAxisDecimalPlaces = v; }
    std::int32_t fontSize() const { return m_settings.fontSize; }
    void setFontSize(std::int32_t v) { m_settings.fontSize = v; }
    Color dimmedColor() const { return m_dimmedColor; }
    void setDimmedColor(Color c) { m_dimmedColor = c; }
    std::int32_t dimmedPercentage() const { return m_dimmedPercentage; }
    void setDimmedPercentage(std::int32_t v) { m_dimmedPercentage = v; }
    std::int32_t dimmedOption() const { return m_dimmedOption; }
    void setDimmedOption(std::int32_t v) { m_dimmedOption = v; }
    /// Decimal separator of the value-axis labels: the user's regional setting, which the layer
    /// that knows the locale fills in. Not kept in the project file.
    char decimalSeparator() const { return m_decimalSeparator; }
    void setDecimalSeparator(char c) { m_decimalSeparator = c; }

    /// The settings of the map as one value.
    const MapSettings& mapSettings() const { return m_settings; }
    void setMapSettings(const MapSettings& settings) { m_settings = settings; }

    /// Height of the axis band for a project type and number of scenarios.
    static std::int32_t xAxisHeightFor(PathwayType type, int scenarioCount);

    /// x of an axis value: values below the minimum sit on the left edge of the graph band;
    /// values above the maximum are not limited. With equal minimum and maximum every value above
    /// the minimum lies on the right edge.
    std::int32_t xCoordinateOfTippingValue(double tippingValue) const;
    /// Axis value at an x (the minimum when minimum and maximum are equal).
    double tippingValueOfXCoordinate(std::int32_t x) const;

    /// Sets the automatic row of every element, in list order (a pathway element takes the row
    /// its second has at that moment), for the graph band of the project at hand.
    void autoCalculateYCoordinates(ElementsList& list, const ScenarioTable& scenarios) const;
    /// The automatic row of an element in a graph band `graphHeight` pixels high.
    std::int32_t calculateYCoordinate(const Element& element, int timeColumn,
                                      std::int64_t graphHeight) const;

    /// An element's x extent and overshoot for series `series`, as every painting lays it out.
    ElementExtent elementExtent(const Element& element, int series) const;
    /// What a drawing of series `series` derives from the project: the axis height and every
    /// element's x extent. Linear in the number of elements.
    MapLayout layoutMap(const ElementsList& list, const ScenarioTable& scenarios, int series) const;
    /// Smallest and largest row of the current situation and the actions that follow it. In a
    /// list without a current situation, of the actions without a predecessor (they start at
    /// value 0, where the start line then stands); 0 when there is none.
    std::int32_t startLineTop(const ElementsList& list) const;
    std::int32_t startLineBottom(const ElementsList& list) const;

    // The bands of the picture laid out as `layout`, with a few pixels of tolerance.
    bool ptInCaptionsArea(const MapLayout& layout, std::int32_t x, std::int32_t y) const;
    bool ptInGraphArea(const MapLayout& layout, std::int32_t x, std::int32_t y) const;
    bool ptInXAxisArea(const MapLayout& layout, std::int32_t x, std::int32_t y) const;

    /// Height of the graph band of the picture laid out as `layout`.
    std::int64_t graphHeight(const MapLayout& layout) const;
    /// Height of the graph band for a project of that type and number of scenarios.
    std::int64_t graphHeightFor(PathwayType type, int scenarioCount) const;

    /// Paints the whole map onto `canvas`, which is drawingAreaWidth x drawingAreaHeight pixels:
    /// credit line, captions, value axis and scenario rows, then the elements in three passes
    /// (silver, dimmed, coloured). `seriesIndex` is the tipping-time column shown in a
    /// time-based project; `highlightIndex` the list position of the element whose chain is
    /// highlighted, or -1 (a position outside the list counts as none).
    void drawPathwayOnCanvas(Surface& canvas, const ElementsList& list,
                             const ScenarioTable& scenarios, int seriesIndex,
                             int highlightIndex) const;
    /// The same painting from a layout of the list already at hand (layoutMap), so that a view
    /// can paint and hit-test one and the same layout.
    void drawPathwayOnCanvas(Surface& canvas, const ElementsList& list,
                             const ScenarioTable& scenarios, const MapLayout& layout,
                             int highlightIndex) const;

    /// As drawPathwayOnCanvas, one layer only. The two layers of a drag together show what the
    /// whole map shows, the moving one painted last.
    void drawMapLayer(Surface& canvas, const ElementsList& list, const ScenarioTable& scenarios,
                      const MapLayout& layout, int highlightIndex, const MapLayer& layer) const;
    /// The elements a drag of the element at `index` moves: it, the elements that continue it
    /// (their lines start at its tipping point and its row), those that continue into it, and
    /// the current situation, whose start line reaches the rows of the first actions.
    static std::vector<char> movedByDrag(const ElementsList& list, int index);

    /// Text of a value-axis label for the current settings in a project of type `type` (a
    /// time-based project's axis carries years).
    std::string axisValueText(double value, PathwayType type) const;
    /// A colour lightened towards white by dimmedPercentage percent.
    Color lightenedColor(Color color) const;

    /// Appends the "graphsettings" section.
    void writeToXml(XmlWriter& xml) const;
    /// Sets the reading defaults, then takes what the "graphsettings" section holds.
    void readFromXml(const XmlDocument& xml, ReadLog* log = nullptr);

private:
    struct DrawContext;

    std::int64_t axisTop(const MapLayout& layout) const;
    /// False when no row takes part (no current situation and no action starting from nothing).
    static bool startLineExtent(const ElementsList& list, std::int32_t& top, std::int32_t& bottom);
    /// elementExtent with the list-wide values looked up once.
    ElementExtent elementExtent(const Element& e, int series, const Element* current,
                                double startOfAll) const;
    std::int32_t paintedFontSize() const;

    void drawCaptions(Surface& canvas, const ElementsList& list,
                      const MapLayer& layer = MapLayer{}) const;
    void drawXAxis(Surface& canvas, const ScenarioTable& scenarios, const MapLayout& layout) const;
    void drawPhase(DrawContext& dc) const;
    void drawStartLine(DrawContext& dc) const;
    void drawElement(DrawContext& dc, const Element& e, int index) const;
    void drawTransfer(DrawContext& dc, const Element& e, int index,
                      const Element& predecessor) const;
    void drawStation(DrawContext& dc, const Element& e, int index) const;
    void drawSegment(DrawContext& dc, const Element& e, int index, Color color) const;
    void drawStripedSegment(DrawContext& dc, const Element& e, int index, bool dimmed) const;
    void drawTransferSegment(DrawContext& dc, const Element& e, int index,
                             const Element& predecessor, Color color) const;
    void drawStripedTransfer(DrawContext& dc, const Element& e, int index,
                             const Element& predecessor, bool dimmed) const;
    void drawStripes(DrawContext& dc, const Element& colorsOf, bool dimmed, bool vertical,
                     std::int32_t fixed, std::int32_t from, std::int32_t to) const;
    Color dimmedLineColor(Color color) const;

    Color m_dimmedColor = rgb(232, 232, 232);
    std::int32_t m_dimmedPercentage = 80;
    std::int32_t m_dimmedOption = 1;
    MapSettings m_settings;
    char m_decimalSeparator = '.';
};

/// Narrows a 64-bit pixel computation to the map's coordinate range.
std::int32_t clampCoordinate(std::int64_t value);

} // namespace vantrel
