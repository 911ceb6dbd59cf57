/*
 * Settings and drawing of a linear map view. The chosen location range is cut into rows of mScale
 * locations each. Each marker is drawn as pieces along the rows' axes: upper ones as bars over the
 * axis, bottom ones stacked in ranks below it. MakeViewImage rebuilds everything in order: title
 * and legend stripes, one stripe per row of marker pieces (hit boxes are recorded through
 * mHitMarker), row heights, axis frames, row tops, the hit index and page breaks. Paging, the
 * preview and binary save and restore work from the same fields.
 */
#include "linear/CLinearViewConfig.h"

#include "core/CFileData.h"
#include "core/MTextFile.h"
#include "linear/CLinearShape.h"
#include "linear/CRankTable.h"
#include "linear/MLinearViewRules.h"
#include "views/CMarkerDataSortLocFunc.h"
#include "views/CTextMeasure.h"
#include "views/CurveShape.h"
#include "views/IPopupMenu.h"
#include "views/MRasterDevice.h"
#include "views/MShape.h"
#include "views/RectShape.h"
#include "views/SortedArray.h"
#include "views/StringShape.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include "storage/CBinaryFileTool.h"
#include "storage/CBinaryStream.h"

namespace {

// MStringShapeExt anchor codes.
constexpr int kCentreOnBaseline = 0;
constexpr int kBeginOnBaseline = 1;
constexpr int kEndOnBaseline = 2;
constexpr int kCentreOnTop = 8;
constexpr int kBeginOnTop = 9;

constexpr double kGridWidth = 0.5;
constexpr double kNameSize = 10;
constexpr int kPageMargin = 15;
// Taller than any picture's stripes can reach, far from int's limit.
constexpr int kMostPageHeight = 1 << 30;

constexpr int kPreviewLeft = 45;
constexpr int kPreviewRowWidth = 200;
constexpr double kPreviewSampleSpan = 199;

// A vertical line at x from y1 down to y2, in the grid colour and width.
CurveShapeRef GridLine(double x, double y1, double y2)
{
    auto line = MShape::MakeLine(x, y1, x, y2);
    line->SetBorderColor(CLinearViewConfig::kGridColor);
    line->SetBorderWidth(kGridWidth);
    return line;
}

QString LocationLabel(qint64 location)
{
    return MTextFile::LocateString(location) + QStringLiteral("bp");
}

// Sets the font on the shared measurer, so later users of that measurer see this font until they
// set their own.
double TextWidth(const QString& text, const QString& font, double size)
{
    CTextMeasure& measure = CTextMeasure::Shared();
    measure.SetFont(font, size, false, false, false);
    return measure.Width(text);
}

// Halves go away from zero.
int RoundToInt(double value)
{
    return int(std::lround(value));
}

}  // namespace

CLinearViewConfig::CLinearViewConfig(const QString& name)
    : CViewConfig(name, QStringLiteral("ViewPrinterSettingLinear"))
{
}

CLinearViewConfig::~CLinearViewConfig() = default;

void CLinearViewConfig::Copy(const CViewConfig& source)
{
    CViewConfig::Copy(source);
    if (const auto* linear = dynamic_cast<const CLinearViewConfig*>(&source)) {
        mDrawMarkerNames = linear->mDrawMarkerNames;
        mStart = linear->mStart;
        mEnd = linear->mEnd;
        mScale = linear->mScale;
    }
}

bool CLinearViewConfig::IsEqual(const CViewConfig& other) const
{
    const auto* linear = dynamic_cast<const CLinearViewConfig*>(&other);
    if (linear == nullptr || !CViewConfig::IsEqual(other))
        return false;
    return mDrawMarkerNames == linear->mDrawMarkerNames && mStart == linear->mStart && mEnd == linear->mEnd
        && mScale == linear->mScale;
}

// An entry's placement word packs the side in its low two bits and the marker type above them
// (placement + type * 4, as Add builds it). E.g. 6 is side 2, type 1. Upper entries always count
// as rectangles.
int CLinearViewConfig::Type(int index) const
{
    if (Placement(index) == kUpper)
        return kRectangle;
    return mPlacement[size_t(index)] >> 2;
}

// The maximum is stored as -1, so the end follows the maximum if that changes. EndLocate maps any
// stored value of 0 or less back to the maximum.
void CLinearViewConfig::SetEndLocate(int value)
{
    mEnd = value == MaximumLocate() ? -1 : value;
}

int CLinearViewConfig::EndLocate() const
{
    return mEnd > 0 ? mEnd : MaximumLocate();
}

std::unique_ptr<CViewConfig> CLinearViewConfig::NewConfig() const
{
    return std::make_unique<CLinearViewConfig>(QString());
}

// The type is packed above the two placement bits. A placement of 4 or more would change the type
// that is read back.
void CLinearViewConfig::Add(CFileData* file, const QString& className, const QString& legendName, int placement,
                            int type, RgbColor color)
{
    CViewConfig::Add(file, className, legendName, placement + type * 4, color);
}

void CLinearViewConfig::Set(int index, CFileData* file, const QString& className, const QString& legendName,
                            int placement, int type, RgbColor color)
{
    CViewConfig::Set(index, file, className, legendName, placement + type * 4, color);
}

// The base class's forms carry no type, so calls to them throw instead of storing an entry.
void CLinearViewConfig::Add(CFileData*, const QString&, const QString&, int, RgbColor)
{
    throw std::runtime_error("A linear view entry needs a marker type");
}

void CLinearViewConfig::Set(int, CFileData*, const QString&, const QString&, int, RgbColor)
{
    throw std::runtime_error("A linear view entry needs a marker type");
}

QString CLinearViewConfig::PlacementTypeStr(int index) const
{
    switch (index) {
    case kUpper: return QStringLiteral("Upper");
    case kBottom: return QStringLiteral("Bottom");
    default: return QString();
    }
}

QString CLinearViewConfig::TypeTypeStr(int index) const
{
    switch (index) {
    case kRectangle: return QStringLiteral("Rectangle");
    case kOval: return QStringLiteral("Oval");
    case kArrow: return QStringLiteral("Arrow");
    default: return QString();
    }
}

QString CLinearViewConfig::TypeName(int index) const
{
    return TypeTypeStr(Type(index));
}

// Rows are added in type order, so a row's index equals its type value.
void CLinearViewConfig::SetupTypePopup(IPopupMenu& popup) const
{
    popup.DeleteAllRows();
    for (int type = 0; type < TypeTypeCount(); ++type)
        popup.AddRow(TypeTypeStr(type));
    popup.SetListIndex(0);
}

int32_t CLinearViewConfig::Placement(int index) const
{
    return mPlacement[size_t(index)] & 3;
}

QString CLinearViewConfig::PlacementName(int index) const
{
    const int32_t placement = Placement(index);
    // Placement is masked to 0..3, but only values below PlacementTypeCount have a name.
    return placement < PlacementTypeCount() ? PlacementTypeStr(placement) : QString();
}

// -1 means undirected. That covers upper entries when asked, entries without a file, and entries
// whose file has a negative direction role. All others give 0.
int CLinearViewConfig::SampleDirection(int index, bool upperIsUndirected) const
{
    if (upperIsUndirected && Placement(index) == kUpper)
        return -1;
    const CFileData* file = mFile[size_t(index)];
    if (file == nullptr || file->Config(CFileData::kRoleDirection) < 0)
        return -1;
    return 0;
}

void CLinearViewConfig::MakeViewImage()
{
    // Must be known before DrawMarker runs: new row stripes start with mMinimumRankCount ranks
    // only when some entry sits at the bottom.
    mDrawBottom = false;
    for (int i = 0; i < Count(); ++i) {
        if (Placement(i) == kBottom)
            mDrawBottom = true;
    }
    CViewConfig::MakeViewImage();
    // A fresh picture each time, so part drawers made earlier keep the old one.
    mImage = std::make_shared<CStripedVectorImage>();
    mHits.Clear();

    const double span = double(EndLocate()) - double(StartLocate());
    // Settings no wizard accepts (an empty or reversed range, more rows than
    // can be built, no genome length) give the title and legend only; so does
    // a scale of 0 or less, which would divide by zero.
    const bool rowsPossible = mScale > 0 && span > 0 && SettingsProblem().isEmpty();
    // E.g. a span of 25000 with a scale of 10000 gives 3 rows, the last one partly filled.
    mMapCount = rowsPossible ? int(std::ceil(span / double(mScale))) : 0;

    // Marker indices recorded for hits are positions in this sorted order. Location order also
    // makes hit boxes arrive nearly in the order Finish sorts them into.
    SortedArray::Array_Sort(mMarker, CMarkerDataSortLocFunc());

    int y = kFirstStripeTop;
    int stripesAbove = 0;
    if (DrawTitle()) {
        DrawViewTitle(y);
        ++stripesAbove;
    }
    if (DrawLegendTitle() && !SummaryView()) {
        DrawLegendFrame(y);
        ++stripesAbove;
    }
    // DrawMarker must come first: DrawBaseFrame's grid lines reach down to the row heights it
    // sets.
    DrawMarker();
    DrawBaseFrame(stripesAbove);

    // Rows were drawn at top 0; move each below the one before it.
    if (mImage->Count() > stripesAbove) {
        // The first row starts where the title and legend left y.
        mImage->SetTop(stripesAbove, y);
        for (int i = stripesAbove + 1; i < mImage->Count(); ++i)
            mImage->SetTop(i, mImage->Top(i - 1) + mImage->Height(i - 1) + kRowGap);
    }

    // RecordHit ignores boxes while this is negative, so drawing after the markers records no
    // hits.
    mHitMarker = -1;
    mHits.Finish(*mImage);
    if (mImage->Count() > 0) {
        mImage->SetCurrent(-1);
        mViewHeight = mImage->Top(-1) + mImage->Height(-1) + kBottomSpace;
    } else {
        mViewHeight = kFirstStripeTop + kBottomSpace;
    }
    // Pages depend on the stripes' final tops, so they are worked out last.
    CalcPage();
}

// A stripe 30 high with the name centred under its top; y moves past it.
void CLinearViewConfig::DrawViewTitle(int& y)
{
    constexpr int kTitleHeight = 30;
    mImage->NewImage(y, kTitleHeight);
    mImage->Append(MShape::MakeText(Name(), QStringLiteral("Arial"), 20, kViewWidth / 2, y, kCentreOnTop));
    y += kTitleHeight;
}

// One legend line per entry, 15 apart under a 30-high heading. The frame is 30 + 15 × count high
// and y moves 15 further. E.g. 4 entries give a 90-high frame and y advances by 105.
void CLinearViewConfig::DrawLegendFrame(int& y)
{
    const int top = y;
    const int count = Count();
    mImage->NewImage(top, 0);
    mImage->Append(MShape::MakeText(LegendTitle(), QStringLiteral("Arial"), 15, kViewWidth / 2, top, kCentreOnTop));
    for (int i = 0; i < count; ++i) {
        const int a = top + 30 + 15 * i;
        DrawTypedMarker(Type(i), 330, a, 10, SampleDirection(i, true), DrawColor(i));
        mImage->Append(MShape::MakeText(LegendName(i), QStringLiteral("Arial"), 12, 370, a + 6, kBeginOnBaseline));
    }
    const int frameHeight = 30 + 15 * count;
    mImage->Append(MShape::MakeOutline(kViewWidth / 2 - 100, top, 200, frameHeight));
    // The stripe was opened 0 high and gets the frame's height only now.
    mImage->SetHeight(-1, frameHeight);
    y = top + 45 + 15 * count;
}

// An unknown type draws nothing.
void CLinearViewConfig::DrawTypedMarker(int type, int left, int top, int width, int direction, RgbColor color)
{
    switch (type) {
    case kRectangle: DrawRectMarker(left, top, width, direction, color); break;
    case kOval: DrawEllipseMarker(left, top, width, direction, color); break;
    case kArrow: DrawArrowMarker(left, top, width, direction, color); break;
    default: break;
    }
}

void CLinearViewConfig::DrawMarker()
{
    const double start = StartLocate();
    const double end = EndLocate();
    const double scale = mScale;
    const int firstRowStripe = mImage->Count();
    // New row stripes start with this many ranks. Until the loop at the end, a row stripe's height
    // counts ranks, not pixels.
    const int initialRanks = mDrawBottom ? mMinimumRankCount : 0;
    CRankTable rankTable(mMaximumRankCount);

    // Adds stripes up to the given row, so rows that no marker reaches still get one.
    const auto ensureRowStripes = [&](int row) {
        while (mImage->Count() <= firstRowStripe + row)
            mImage->NewImage(0, initialRanks);
    };

    // Without rows (or a usable scale) no marker has a place.
    const std::vector<CMarkerData> noMarkers;
    for (const CMarkerData& marker : mMapCount > 0 && scale > 0 ? mMarker : noMarkers) {
        // The marker's position in the sorted mMarker, used as its index for hit boxes.
        const int markerIndex = int(&marker - mMarker.data());
        const double low = marker.LowLocation();
        const double high = marker.HighLocation();
        // Markers wholly outside the range are skipped; those partly inside are clipped to it.
        if (low > end || high < start)
            continue;
        double pieceStart = std::max(low - start, 0.0);
        const double clippedEnd = std::min(high, end);
        const int side = marker.Placement & 3;
        const int type = marker.Placement >> 2;
        // pieceStart and pieceEnd become offsets within the row. E.g. start 0, scale 1000, a
        // marker at 2500..3200: row 2, pieceStart 500, pieceEnd 1200. The first piece runs to that
        // row's end, then 0..200 goes on row 3.
        int row = int(std::floor(pieceStart / scale));
        pieceStart -= row * scale;
        double pieceEnd = (clippedEnd - start) - row * scale;
        // One rank serves every piece of a marker. It is chosen at the first bottom piece, so a
        // marker that spans rows stays on one rank.
        int rank = -1;
        rankTable.StartAt(row);

        while (row < mMapCount) {
            ensureRowStripes(row);
            mImage->SetCurrent(firstRowStripe + row);
            if (pieceStart < scale) {
                // The row's scale locations map onto kAxisLength axis units.
                const int x = RoundToInt(pieceStart * kAxisLength / scale);
                const bool lastPiece = pieceEnd <= scale;
                // A piece that goes on past the row runs to the axis end.
                const int width = lastPiece ? RoundToInt((pieceEnd - pieceStart) * kAxisLength / scale) : kAxisLength - x;
                mHitMarker = markerIndex;
                if (side == kUpper) {
                    DrawUpper(x, kAxisY, width, marker.DrawColor);
                } else if (side == kBottom) {
                    if (rank < 0)
                        rank = rankTable.FreeRank(row, x);
                    const int extent = DrawBottom(x, kAxisY, width, rank, type, marker.Direction, marker.Name,
                                                  marker.DrawColor);
                    // A last piece holds its rank up to x plus its drawn extent, name included. A
                    // piece that continues holds the rank to the row end.
                    if (lastPiece)
                        rankTable.Take(row, rank, x + extent);
                    else
                        rankTable.TakeTo(row, rank, kAxisLength);
                    // Heights still count ranks here: rank r needs r + 1.
                    if (mImage->Height(-1) < rank + 1)
                        mImage->SetHeight(-1, rank + 1);
                }
                if (lastPiece)
                    break;
                pieceStart = 0;
            } else {
                pieceStart -= scale;
            }
            pieceEnd -= scale;
            ++row;
        }
    }
    // Rows after the last marker still get stripes, up to the last row.
    if (mMapCount > 0)
        ensureRowStripes(mMapCount - 1);

    // Ranks turn into pixel heights here. E.g. 2 ranks give 63 with names, 43 without and 27 in a
    // summary view. A row without ranks is 20 high.
    for (int row = 0; row < mMapCount; ++row) {
        const int stripe = firstRowStripe + row;
        const int ranks = mImage->Height(stripe);
        int height = 20;
        if (ranks >= 1) {
            if (SummaryView())
                height = 3 * ranks + 21;
            else if (mDrawMarkerNames)
                height = 20 * ranks + 23;
            else
                height = 10 * ranks + 23;
        }
        mImage->SetHeight(stripe, height);
    }
}

std::vector<int> CLinearViewConfig::MarkersAt(const QPointF& point, double tolerance) const
{
    return mHits.MarkersAt(point, tolerance);
}

QPainterPath CLinearViewConfig::MarkerOutline(int marker) const
{
    return mHits.Outline(marker);
}

// Boxes go to the stripe that is current, in its coordinates, under the marker being drawn.
void CLinearViewConfig::RecordHit(const QRectF& box)
{
    if (mHitMarker >= 0)
        mHits.Add(mImage->CurrentIndex(), box, mHitMarker);
}

// A piece narrower than 1 shows as a short tick but still gets a hit box 1 wide.
void CLinearViewConfig::DrawUpper(int x, int y, int width, RgbColor color)
{
    RecordHit(QRectF(x + kLeftMargin, y - 7, std::max(width, 1), kMarkerHeight));
    if (width >= 1) {
        auto bar = std::make_shared<RectShape>();
        MShape::SetRect(*bar, x + kLeftMargin, y - 7, width, kMarkerHeight);
        bar->SetFillColor(color);
        mImage->Append(bar);
    } else {
        auto tick = MShape::MakeLine(x + kLeftMargin, y - 7, x + kLeftMargin, y - 2);
        tick->SetBorderColor(color);
        mImage->Append(tick);
    }
}

// Returns how far right of x the piece reaches, name included; DrawMarker holds the rank that far.
int CLinearViewConfig::DrawBottom(int x, int y, int width, int rank, int type, int direction, const QString& name,
                                  RgbColor color)
{
    int extent = std::max(width, 1);
    // A summary view draws a thin line per piece, with ranks 3 apart, and ignores type and name.
    if (SummaryView()) {
        const double lineY = y + 3 * rank + 2;
        auto line = MShape::MakeLine(x + kLeftMargin, lineY, x + kLeftMargin + extent, lineY);
        line->SetBorderColor(color);
        mImage->Append(line);
        RecordHit(QRectF(x + kLeftMargin, lineY - 1, extent + 1, 2));
        return extent + 1;
    }
    // Ranks are 20 apart with names and 10 without.
    int rowTop = 0;
    if (mDrawMarkerNames) {
        rowTop = y + 20 * rank;
        // An empty name shows nothing and takes no room.
        if (!name.isEmpty()) {
            // Measured once, here, for both its place and the rank's extent:
            // text measuring is most of the cost of a map with names.
            const QString font = QStringLiteral("Arial");
            CTextMeasure& measure = CTextMeasure::Shared();
            measure.SetFont(font, kNameSize, false, false, false);
            const double textWidth = measure.Width(name);
            auto text = std::make_shared<StringShape>();
            text->SetTextFont(font);
            text->SetTextSize(kNameSize);
            text->SetText(name);
            // Anchored by its centre and baseline: begins at x, top of the text 10 below the rank's top.
            text->SetX(x + kLeftMargin + textWidth / 2);
            text->SetY(rowTop + 10 + measure.Ascent());
            mImage->Append(text);
            // The rank stays taken as far as the longer of the marker and its name.
            extent = int(std::max(double(extent), textWidth + 1));
        }
    } else {
        rowTop = y + 10 * rank;
    }
    // The marker sits 3 below the rank's top and its name 10 below it.
    DrawTypedMarker(type, x + kLeftMargin, rowTop + 3, width, direction, color);
    RecordHit(QRectF(x + kLeftMargin, rowTop + 3, std::max(width, 1), kMarkerHeight));
    if (mDrawMarkerNames && !name.isEmpty())
        RecordHit(QRectF(x + kLeftMargin, rowTop + 10, extent, 13));
    return extent;
}

namespace {

// The box every kind of marker is made in.
CLinearShape MarkerShape(int left, int top, int width)
{
    CLinearShape shape;
    shape.SetLeft(left);
    shape.SetTop(top);
    shape.SetWidth(width);
    shape.SetHeight(CLinearViewConfig::kMarkerHeight);
    return shape;
}

}  // namespace

void CLinearViewConfig::DrawRectMarker(int left, int top, int width, int direction, RgbColor color)
{
    CLinearShape shape = MarkerShape(left, top, width);
    shape.SetFillColor(color);
    mImage->Append(shape.MakeRect(direction));
}

void CLinearViewConfig::DrawEllipseMarker(int left, int top, int width, int direction, RgbColor color)
{
    CLinearShape shape = MarkerShape(left, top, width);
    shape.SetFillColor(color);
    mImage->Append(shape.MakeOval(direction));
}

// Unlike the filled rectangle and oval, an arrow takes the colour as its line colour.
void CLinearViewConfig::DrawArrowMarker(int left, int top, int width, int direction, RgbColor color)
{
    CLinearShape shape = MarkerShape(left, top, width);
    shape.SetLineColor(color);
    mImage->Append(shape.MakeArrow(direction));
}

void CLinearViewConfig::DrawBaseFrame(int firstRowStripe)
{
    const double start = StartLocate();
    const double end = EndLocate();
    const double scale = mScale;
    const QString font = QStringLiteral("Arial");
    // Full length, except in the row where the range ends.
    double axisEnd = kAxisLength;

    // A row that the range does not end in has the same eleven grid lines
    // and axis as every other row of its height: they are made once per
    // height and shared (nothing moves a shape inside a row), which keeps a
    // map of many short rows small. Only its three labels are its own.
    struct FullRowLines
    {
        int mHeight;
        std::array<Object2DRef, 11> mGrid;
        Object2DRef mAxis;
    };
    std::vector<FullRowLines> fullRowLines;
    // Finds or makes the shared lines for a row height. Every fifth tick starts at 6, the others
    // at 10, and all reach the row's bottom.
    const auto linesForHeight = [&fullRowLines](int height) -> const FullRowLines& {
        for (const FullRowLines& lines : fullRowLines) {
            if (lines.mHeight == height)
                return lines;
        }
        FullRowLines& lines = fullRowLines.emplace_back();
        lines.mHeight = height;
        for (int j = 0; j <= 10; ++j)
            lines.mGrid[size_t(j)] = GridLine(80 * j, j % 5 == 0 ? 6 : 10, height);
        auto axis = MShape::MakeLine(0, kAxisY, kAxisLength, kAxisY);
        axis->SetBorderWidth(kGridWidth);
        lines.mAxis = axis;
        return lines;
    };

    // A row's end label reads as the next row's start label: they share the text.
    qint64 lastLabelled = -1;
    QString lastLabel;
    const auto label = [&](qint64 location) {
        if (location != lastLabelled) {
            lastLabelled = location;
            lastLabel = LocationLabel(location);
        }
        return lastLabel;
    };

    for (int row = 0; row < mMapCount; ++row) {
        const int stripe = firstRowStripe + row;
        mImage->SetCurrent(stripe);
        const double rowStart = start + row * scale;
        const int rowHeight = mImage->Height(stripe);
        auto frame = std::make_shared<Group2D>();
        frame->Reserve(15);

        // A row is full when its last tick location, truncated, is still before the end. E.g.
        // start 0, scale 1000, end 2500: rows 0 and 1 are full (1000 and 2000), row 2 is not
        // (3000).
        const bool fullRow = std::trunc(rowStart + 10 * scale / 10) < end;
        if (fullRow) {
            const FullRowLines& lines = linesForHeight(rowHeight);
            for (int j = 0; j <= 10; ++j) {
                frame->Append(lines.mGrid[size_t(j)]);
                if (j % 5 == 0) {
                    // Labels sit at ticks 0, 5 and 10, anchored by their start, centre and end.
                    const int code = j == 0 ? kBeginOnBaseline : j == 5 ? kCentreOnBaseline : kEndOnBaseline;
                    const double p = std::trunc(rowStart + j * scale / 10);
                    frame->Append(MShape::MakeText(label(qint64(p)), font, 10, 80 * j, 6, code));
                }
            }
            frame->Append(lines.mAxis);
            frame->SetX(kLeftMargin);
            // Inserted at index 0, ahead of the row's marker shapes.
            mImage->NthImage(stripe)->Insert(0, frame);
            continue;
        }

        // Ticks are drawn until one reaches the end.
        for (int j = 0; j <= 10; ++j) {
            const double p = std::trunc(rowStart + j * scale / 10);
            if (p < end) {
                const bool labelled = j == 0 || j == 5 || j == 10;
                frame->Append(GridLine(80 * j, labelled ? 6 : 10, rowHeight));
                if (labelled) {
                    const int code = j == 0 ? kBeginOnBaseline : j == 5 ? kCentreOnBaseline : kEndOnBaseline;
                    frame->Append(MShape::MakeText(label(qint64(p)), font, 10, 80 * j, 6, code));
                }
                continue;
            }
            // The range ends in this row: one end tick, then no more ticks.
            axisEnd = (end - rowStart) / scale * kAxisLength;
            const QString endLabel = label(qint64(end));
            // The end label goes right of the end tick when it fits before the axis end. Otherwise
            // it ends at the axis end.
            if (axisEnd + TextWidth(endLabel, font, 10) < kAxisLength)
                frame->Append(MShape::MakeText(endLabel, font, 10, axisEnd, 6, kBeginOnBaseline));
            else
                frame->Append(MShape::MakeText(endLabel, font, 10, kAxisLength, 6, kEndOnBaseline));
            frame->Append(GridLine(axisEnd, 6, rowHeight));
            break;
        }

        auto axis = MShape::MakeLine(0, kAxisY, axisEnd, kAxisY);
        axis->SetBorderWidth(kGridWidth);
        frame->Append(axis);
        frame->SetX(kLeftMargin);
        mImage->NthImage(stripe)->Insert(0, frame);
    }
}

void CLinearViewConfig::DrawImage(QPainter& g, int x, int y)
{
    if (!mImage || g.device() == nullptr)
        return;
    // The picture rows that can land on the device (or its clip): under a
    // zoom they are not the device's own rows.
    const QRectF deviceRect(0, 0, g.device()->width(), g.device()->height());
    // The visible device area, narrowed by the painter's clip, in device pixels.
    const QRectF shown = MRasterDevice::Clipped(g, MRasterDevice::DeviceArea(g).value_or(deviceRect));
    bool invertible = false;
    const QTransform toPainter = g.deviceTransform().inverted(&invertible);
    // A transform that cannot be inverted gives no band, so nothing is drawn.
    if (!invertible)
        return;
    const QRectF rows = toPainter.mapRect(shown);
    if (!std::isfinite(rows.top()) || !std::isfinite(rows.bottom()))
        return;
    // Row values are clamped before the cast so they cannot overflow qint64.
    const auto toBand = [y](double row) { return qint64(std::clamp(row - y, -1e15, 1e15)); };
    // The band is given in picture rows, shifted by the drawing offset y.
    mImage->DrawBand(g, -x, -y, toBand(std::floor(rows.top())), toBand(std::ceil(rows.bottom())));
}

CViewConfig::PartDrawer CLinearViewConfig::MakePartDrawer() const
{
    // The drawer holds its own reference to the picture, so it keeps drawing that picture after
    // MakeViewImage replaces mImage.
    return [image = mImage](QPainter& painter, const QRectF& part) {
        if (image)
            image->DrawShapes(painter, part.top(), part.bottom());
    };
}

// mPageTop lists each page's first stripe and ends with the stripe count, so page p holds stripes
// mPageTop[p] up to mPageTop[p+1]. A page's height is the page's shape applied to the view width.
void CLinearViewConfig::CalcPage()
{
    mPageTop.clear();
    if (!mImage || mImage->Count() == 0)
        return;
    mPageTop.push_back(0);
    // A page without size would divide by zero, and one of no real shape
    // would overflow the conversion: the height stays within 1 .. kMostPageHeight.
    const double pageShape = double(std::max(mPageHeight, 1)) / double(std::max(mPageWidth, 1));
    const int pageHeight = int(std::clamp(pageShape * kViewWidth, 1.0, double(kMostPageHeight)));
    int pageTop = mImage->Top(0) - kPageMargin;
    for (int i = 1; i < mImage->Count(); ++i) {
        // A stripe opens a new page when its bottom plus margin would pass pageHeight below the
        // page's top. E.g. pageHeight 800, page top 85, stripe at 700 and 215 high: 930 - 85 =
        // 845, so a page starts with a top of 685. Stripe 0 never breaks.
        if (pageHeight < mImage->Top(i) + mImage->Height(i) + kPageMargin - pageTop) {
            mPageTop.push_back(i);
            pageTop = mImage->Top(i) - kPageMargin;
        }
    }
    mPageTop.push_back(mImage->Count());
    mImagePageHeight = pageHeight;
}

int CLinearViewConfig::PageCount() const
{
    // With no picture mPageTop is empty and this gives -1, which PageTop and GetImage treat as no
    // pages.
    return int(mPageTop.size()) - 1;
}

void CLinearViewConfig::SetPageWidth(int32_t value)
{
    // Only a changed size repaginates.
    if (value == mPageWidth)
        return;
    CViewConfig::SetPageWidth(value);
    CalcPage();
}

void CLinearViewConfig::SetPageHeight(int32_t value)
{
    if (value == mPageHeight)
        return;
    CViewConfig::SetPageHeight(value);
    CalcPage();
}

int32_t CLinearViewConfig::PageTop(int page) const
{
    if (page < 0 || page >= PageCount())
        return 0;
    // The same page top CalcPage measured from: the first stripe's top less the margin.
    return mImage->Top(mPageTop[size_t(page)]) - kPageMargin;
}

Group2DRef CLinearViewConfig::GetImage(int page) const
{
    auto group = std::make_shared<Group2D>();
    if (page < 0 || page >= PageCount())
        return group;
    // The page's stripes are added whole, in picture coordinates.
    for (int i = mPageTop[size_t(page)]; i < mPageTop[size_t(page) + 1]; ++i)
        group->Append(mImage->NthImage(i));
    return group;
}

void CLinearViewConfig::MakePreviewImage()
{
    CViewConfig::MakePreviewImage();
    const QString font = QStringLiteral("Arial");
    const int right = kPreviewLeft + kPreviewRowWidth;
    const int middle = kPreviewLeft + kPreviewRowWidth / 2;

    // A fixed sample row with ticks and labels at 0, half a scale and one scale.
    mPreview->Append(MShape::MakeOutline(kPreviewLeft, 150, kPreviewRowWidth, 65));
    for (const int x : {kPreviewLeft, middle, right})
        mPreview->Append(MShape::MakeLine(x, 135, x, 214));
    mPreview->Append(MShape::MakeText(LocationLabel(0), font, 10, kPreviewLeft, 135, kBeginOnBaseline));
    mPreview->Append(
        MShape::MakeText(LocationLabel(qint64(double(mScale) / 2)), font, 10, middle, 135, kCentreOnBaseline));
    mPreview->Append(MShape::MakeText(LocationLabel(mScale), font, 10, right, 135, kEndOnBaseline));

    int upperCount = 0;
    int bottomCount = 0;
    for (int i = 0; i < Count(); ++i) {
        if (Placement(i) == kUpper)
            ++upperCount;
        else if (Placement(i) == kBottom)
            ++bottomCount;
    }
    // Upper samples share the row width. Bottom samples are laid out in columns, at most three
    // rows deep: e.g. 7 bottom entries give 3 columns, each about 66.3 wide.
    const double upperWidth = upperCount > 0 ? kPreviewSampleSpan / upperCount : 0;
    const int columns = (bottomCount + 2) / 3;
    const double bottomWidth = bottomCount > 0 ? kPreviewSampleSpan / columns : 0;

    // The marker operations draw into mImage: lend them a scratch picture.
    const std::shared_ptr<CStripedVectorImage> picture = mImage;
    mImage = std::make_shared<CStripedVectorImage>();
    mImage->NewImage(0, 0);
    int upperIndex = 0;
    int bottomIndex = 0;
    for (int i = 0; i < Count(); ++i) {
        const RgbColor color = DrawColor(i);
        if (Placement(i) == kUpper) {
            auto bar = std::make_shared<RectShape>();
            MShape::SetRect(*bar, std::trunc(kPreviewLeft + upperWidth * upperIndex + 1), 143, upperWidth,
                            kMarkerHeight);
            bar->SetFillColor(color);
            mImage->Append(bar);
            ++upperIndex;
        } else if (Placement(i) == kBottom) {
            const int column = bottomIndex % columns;
            const int row = bottomIndex / columns;
            const int x = int(kPreviewLeft + bottomWidth * column + 1);
            const int y = 150 + 20 * row;
            const int direction = SampleDirection(i, false);
            int width = int(bottomWidth);
            // An oval with a direction loses OvalArrowWidth from its column's width.
            if (Type(i) == kOval && direction != -1)
                width = int(bottomWidth - MShape::OvalArrowWidth(kMarkerHeight));
            DrawTypedMarker(Type(i), x, y + 3, width, direction, color);
            if (mDrawMarkerNames)
                mImage->Append(MShape::MakeText(LegendName(i), font, 10, x, y + 10, kBeginOnTop));
            ++bottomIndex;
        }
    }
    // The scratch stripe's shapes join the preview, then the real picture is put back.
    mPreview->Append(mImage->NthImage(0));
    mImage = picture;

    if (DrawTitle())
        mPreview->Append(MShape::MakeText(Name(), font, 20, middle, 20, kCentreOnBaseline));

    if (DrawLegendTitle()) {
        mPreview->Append(MShape::MakeOutline(kPreviewLeft, 30, kPreviewRowWidth, 60));
        mPreview->Append(MShape::MakeText(LegendTitle(), font, 12, middle, 45, kCentreOnBaseline));
        mImage = std::make_shared<CStripedVectorImage>();
        mImage->NewImage(0, 0);
        // The legend sample shows at most the first three entries.
        for (int i = 0; i < std::min(Count(), 3); ++i) {
            const int q = 45 + 12 * i;
            DrawTypedMarker(Type(i), 75, q + 6, 10, SampleDirection(i, true), DrawColor(i));
            mImage->Append(MShape::MakeText(LegendName(i), font, 10, 95, q + 12, kBeginOnBaseline));
        }
        mPreview->Append(mImage->NthImage(0));
        mImage = picture;
    }
}

namespace {

const QString kLinearViewTag = QStringLiteral("vlin");

QString LinearWriteError(const char* step)
{
    return CBinaryFileTool::WriteErrorMessage(QStringLiteral("LinearViewConfig.") + QLatin1String(step));
}

QString LinearReadError(const char* step)
{
    return CBinaryFileTool::ReadErrorMessage(QStringLiteral("LinearViewConfig.") + QLatin1String(step));
}

}  // namespace

// Writes one block: a reserved 0, the base settings, then the linear fields in the order Restore
// reads them. Each failed write returns a message naming its step.
QString CLinearViewConfig::Save(CBinaryStream& io)
{
    CBinaryFileTool tool(io, CBinaryFileTool::WriteMode);
    if (!tool.BeginBlock(kLinearViewTag))
        return LinearWriteError("0");
    io.WriteInt32(0);  // reserved
    const QString message = CViewConfig::Save(io);
    if (!message.isEmpty())
        return message;
    io.WriteBoolean(mDrawBottom);
    if (io.Error())
        return LinearWriteError("1");
    io.WriteBoolean(mDrawMarkerNames);
    if (io.Error())
        return LinearWriteError("2");
    io.WriteInt32(mEnd);
    if (io.Error())
        return LinearWriteError("3");
    io.WriteInt32(mScale);
    if (io.Error())
        return LinearWriteError("4");
    io.WriteInt32(mStart);
    if (io.Error())
        return LinearWriteError("5");
    io.WriteInt32(mMinimumRankCount);
    if (io.Error())
        return LinearWriteError("6");
    io.WriteInt32(mMaximumRankCount);
    if (io.Error())
        return LinearWriteError("7");
    if (tool.EndBlock() < 0)
        return LinearWriteError("9");
    return QString();
}

// Reads the fields in Save's order. A failure returns that step's message, and fields read before
// it keep their new values.
QString CLinearViewConfig::Restore(CBinaryStream& io, const IProjectFiles& project)
{
    CBinaryFileTool tool(io, CBinaryFileTool::ReadMode);
    if (!tool.BeginBlock(kLinearViewTag))
        return LinearReadError("0");
    io.ReadInt32();  // reserved
    const QString message = CViewConfig::Restore(io, project);
    if (!message.isEmpty())
        return message;
    mDrawBottom = io.ReadBoolean();
    if (io.Error())
        return LinearReadError("1");
    mDrawMarkerNames = io.ReadBoolean();
    if (io.Error())
        return LinearReadError("2");
    mEnd = io.ReadInt32();
    if (io.Error())
        return LinearReadError("3");
    mScale = io.ReadInt32();
    if (io.Error())
        return LinearReadError("4");
    mStart = io.ReadInt32();
    if (io.Error())
        return LinearReadError("5");
    mMinimumRankCount = io.ReadInt32();
    if (io.Error())
        return LinearReadError("6");
    mMaximumRankCount = io.ReadInt32();
    if (io.Error())
        return LinearReadError("7");
    if (tool.EndBlock() != 0)
        return LinearReadError("9");
    // The linear view rules act on the restored settings before use.
    MLinearViewRules::KeepRestoredSettings(*this);
    return QString();
}

// Base problems come first; the range rules are checked only when there are none. MakeViewImage
// builds rows only when this is empty.
QString CLinearViewConfig::SettingsProblem() const
{
    const QString problem = CViewConfig::SettingsProblem();
    if (!problem.isEmpty())
        return problem;
    return MLinearViewRules::RangeProblem(*this);
}
