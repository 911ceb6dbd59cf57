#pragma once

#include <QRectF>
#include <QTransform>

#include <optional>

class QPainter;

// What the renderer's raster shortcuts (stamped pin heads, left-out stacked
// shapes) ask of the device and transform they paint with.
namespace MRasterDevice {

// Whether `painter` paints straight onto a 32-bit RGB or ARGB image, one
// image pixel to one device pixel, fully opaque and source-over: painting on
// it is compositing onto pixels that can be read back.
bool PaintsPlainlyOn32BitImage(const QPainter& painter);

// Where a raster device (image, pixmap or widget) shows what is painted,
// in device pixels, without the painter's clip; nothing for other devices.
// A widget paints into its window's backing store, so its area there lies
// where the painter's own base transform puts the widget's rectangle.
std::optional<QRectF> DeviceArea(const QPainter& painter);
// The device area cut to the painter's clip, where it has one.
QRectF Clipped(const QPainter& painter, const QRectF& deviceArea);

// Whether `transform` only moves and scales, evenly and upright.
inline bool ScalesEvenly(const QTransform& transform)
{
    return transform.type() <= QTransform::TxScale && transform.m11() > 0 && transform.m11() == transform.m22();
}

}
