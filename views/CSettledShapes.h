#pragma once

#include "views/CLineMasks.h"
#include "views/CTextMeasure.h"
#include "views/Object2D.h"

#include <QList>
#include <QPointF>
#include <QRectF>

#include <optional>
#include <vector>

class CPainterStyle;
class CSettledPixels;
class IShapePainter;
class QPainter;
class StringShape;

// Stacked shapes left out. A dense linear map piles thousands of
// same-coloured arrows, bars and names on the same few pixels; once those
// pixels hold the colour, painting more of it changes them by a level or two
// at most. So on a 32-bit RGB or ARGB image, an opaque one-colour line, an
// arrow (an unmoved group of up to three such lines), a plain filled
// rectangle or a name is left out where every pixel it could ink already
// holds its colour to within CSettledPixels::kTolerance of 255; of a name
// only the glyphs that lie on such pixels are left out, the others drawn as a
// glyph run. No pixel changes by more than that tolerance, which the eye
// cannot tell. The scene itself is never changed.
class CSettledShapes
{
public:
    // `shapes` paints what is not left out.
    CSettledShapes(QPainter& painter, CPainterStyle& style, IShapePainter& shapes);
    ~CSettledShapes();

    CSettledShapes(const CSettledShapes&) = delete;
    CSettledShapes& operator=(const CSettledShapes&) = delete;

    // Starts following the pixels of the painter's image; false where they
    // cannot be followed, and then nothing is left out.
    bool Follow();

    // Paints `o` unless it is settled. False, painting nothing, when `o` is
    // no line, arrow, plain filled rectangle or name, or is drawn under a
    // transform that is not followed.
    bool DrawUnlessSettled(const Object2D& o);

    // After `o` (no group) was painted otherwise: its pixels are known no
    // more. `visible` is the visible area in the coordinates of `o`; `box`,
    // where known, its culling box within that area.
    void ForgetPainted(const Object2D& o, const QRectF& visible, const std::optional<QRectF>& box = std::nullopt);
    // After something was painted in the device box.
    void ForgetArea(const QRectF& deviceBox);

private:
    // Whether the pixels x0 .. x1 - 1, y0 .. y1 - 1 (clipped to the image) hold `color`.
    bool BoxSettled(double x0, double x1, double y0, double y1, quint8 id, RgbColor color);
    void BoxPainted(double x0, double x1, double y0, double y1, quint8 id);
    // The pixels x0 .. x1 - 1, y0 .. y1 - 1 are all `o` can ink.
    void DrawBoxUnlessSettled(const Object2D& o, double x0, double x1, double y0, double y1, RgbColor color);
    bool DrawNameUnlessSettled(const StringShape& s, const QTransform& device);
    void DrawUnsettledGlyphs(const StringShape& s, double width, double overhang, const QTransform& device, quint8 id);
    bool DrawLinesUnlessSettled(const CLineMasks::Lines& lines, int count, const QTransform& device);
    bool MaskHolds(const std::vector<CLineMasks::Run>& mask, QPoint anchor, quint8 id, RgbColor color);
    void MaskPainted(const std::vector<CLineMasks::Run>& mask, QPoint anchor, quint8 id);

    QPainter& mPainter;
    CPainterStyle& mStyle;
    IShapePainter& mShapes;
    // Set while following: what the image's pixels are known to hold.
    CSettledPixels* mPixels = nullptr;
    std::vector<CTextMeasure::GlyphPlace> mPlaces;
    QList<quint32> mGlyphs;
    QList<QPointF> mGlyphPositions;
    std::vector<QRectF> mGlyphBoxes;
};
