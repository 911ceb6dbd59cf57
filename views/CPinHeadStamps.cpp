/*
 * Draws oval pin heads by copying a cached, already antialiased image instead of painting each
 * ellipse. The constructor decides once whether the painter's device allows stamps. DrawHead
 * checks the transform and head size, splits the device position into a whole pixel and a
 * sixteenth-of-a-pixel phase, and looks up the stamp by size, pen, colours and phase. On a miss it
 * renders the stamp, then copies it with the world transform cleared. A false result sends the
 * caller back to ordinary painting.
 */
#include "views/CPinHeadStamps.h"

#include "views/MPaintedArea.h"
#include "views/MRasterDevice.h"
#include "views/MShapeStyle.h"
#include "views/OvalShape.h"

#include <QPainter>

#include <cmath>

namespace {

// Placements per device pixel a stamp is drawn for.
constexpr int kStampPhases = 16;
// Heads wider or taller than this (device pixels) are painted as they are.
constexpr double kLargestStampedHead = 48;
// Stamps kept at most; the cache starts over when full.
constexpr size_t kMostStamps = 4096;

}

CPinHeadStamps::CPinHeadStamps(const QPainter& painter)
    : mStampsFit(MRasterDevice::PaintsPlainlyOn32BitImage(painter) && !painter.viewTransformEnabled())
{
}

bool CPinHeadStamps::DrawHead(QPainter& painter, const OvalShape& head)
{
    if (!mStampsFit)
        return false;
    const QTransform& device = painter.deviceTransform();
    if (!MRasterDevice::ScalesEvenly(device))
        return false;
    const bool fill = MShapeStyle::HasFill(head);
    const bool outline = MShapeStyle::HasOutline(head);
    // Returns true with nothing drawn: a head with neither fill nor outline paints no pixels, so
    // the caller needs no fallback.
    if (!fill && !outline)
        return true;  // nothing to paint
    const double pen = outline ? head.BorderWidth() * device.m11() : 0;
    const QRectF box = device.mapRect(MPaintedArea::RectBox(head));
    // Boxes that are empty, NaN or too large fall back to painting. The 1e8 bound keeps the
    // stepped position and the int pixel position in range.
    if (!(box.width() > 0 && box.height() > 0 && box.width() <= kLargestStampedHead
          && box.height() <= kLargestStampedHead && pen <= kLargestStampedHead)
        || !(std::abs(box.x()) < 1e8 && std::abs(box.y()) < 1e8))
        return false;
    // The placement, to the nearest sixteenth of a pixel, as a whole pixel and a phase.
    const qint64 stepsX = std::llround(box.x() * kStampPhases);
    const qint64 stepsY = std::llround(box.y() * kStampPhases);
    // This is floor division for negatives. For example, box.x() = -0.3 gives stepsX = -5, pixelX
    // = -1 and phaseX = 11, so a phase always lies in 0..15.
    const qint64 pixelX = stepsX >= 0 ? stepsX / kStampPhases : -((-stepsX + kStampPhases - 1) / kStampPhases);
    const qint64 pixelY = stepsY >= 0 ? stepsY / kStampPhases : -((-stepsY + kStampPhases - 1) / kStampPhases);
    const int phaseX = int(stepsX - pixelX * kStampPhases);
    const int phaseY = int(stepsY - pixelY * kStampPhases);
    const QColor fillColor = fill ? MShapeStyle::ToColor(head.FillColor(), head.Fill()) : QColor(Qt::transparent);
    const QColor penColor = outline ? MShapeStyle::ToColor(head.BorderColor(), head.Border()) : QColor(Qt::transparent);
    StampKey key;
    // Width, height, pen width, the fill and outline flags with their colours, and both phases
    // together pick the stamp.
    key.values = {StampKey::BitsOf(box.width()), StampKey::BitsOf(box.height()), StampKey::BitsOf(pen),
                  (qint64(fill) << 32) | qint64(fillColor.rgba()), (qint64(outline) << 32) | qint64(penColor.rgba()),
                  phaseX, phaseY};
    // Room for the pen and for antialiasing around the ellipse.
    const int margin = int(std::ceil(pen / 2)) + 2;
    auto found = mStamps.find(key);
    if (found == mStamps.end()) {
        // A full cache is emptied all at once rather than one entry at a time.
        if (mStamps.size() >= kMostStamps)
            mStamps.clear();
        // One pixel beyond the rounded-up size leaves room for a phase of up to 15/16 of a pixel.
        QImage stamp(int(std::ceil(box.width())) + 2 * margin + 1, int(std::ceil(box.height())) + 2 * margin + 1,
                     QImage::Format_ARGB32_Premultiplied);
        if (stamp.isNull())
            return false;
        stamp.fill(Qt::transparent);
        QPainter stampPainter(&stamp);
        stampPainter.setRenderHint(QPainter::Antialiasing, true);
        if (fill)
            stampPainter.setBrush(fillColor);
        else
            stampPainter.setBrush(Qt::NoBrush);
        if (outline)
            stampPainter.setPen(QPen(penColor, pen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        else
            stampPainter.setPen(Qt::NoPen);
        // The ellipse sits inside the margin, offset by its sub-pixel phase, so copying the stamp
        // at pixelX - margin puts it back at box.x().
        stampPainter.drawEllipse(QRectF(margin + double(phaseX) / kStampPhases, margin + double(phaseY) / kStampPhases,
                                        box.width(), box.height()));
        stampPainter.end();
        found = mStamps.emplace(key, std::move(stamp)).first;
    }
    const QTransform world = painter.worldTransform();
    // The constructor ruled out a view transform, so clearing the world transform puts the stamp
    // on device pixels unscaled. The saved transform is restored right after.
    painter.setWorldTransform(QTransform());
    painter.drawImage(QPoint(int(pixelX) - margin, int(pixelY) - margin), found->second);
    painter.setWorldTransform(world);
    return true;
}
