/*
 * Inspects a painter's device for the renderer's raster shortcuts: whether it is a plain 32-bit
 * image, and the rectangle in device pixels it shows, optionally cut to the clip.
 */
#include "views/MRasterDevice.h"

#include <QImage>
#include <algorithm>
#include <QPaintDevice>
#include <QPainter>

bool MRasterDevice::PaintsPlainlyOn32BitImage(const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    if (device == nullptr || device->devType() != QInternal::Image)
        return false;
    const auto* image = static_cast<const QImage*>(device);
    const QImage::Format format = image->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32
        && format != QImage::Format_ARGB32_Premultiplied)
        return false;
    // Any other pixel ratio, opacity or composition mode would break the plain one-to-one
    // compositing.
    return image->devicePixelRatio() == 1 && painter.opacity() == 1
        && painter.compositionMode() == QPainter::CompositionMode_SourceOver;
}

std::optional<QRectF> MRasterDevice::DeviceArea(const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    if (device == nullptr)
        return std::nullopt;
    const int type = device->devType();
    if (type == QInternal::Widget) {
        bool invertible = false;
        const QTransform logical = painter.combinedTransform().inverted(&invertible);
        if (!invertible)
            return std::nullopt;
        // The inverse of the combined transform times the device transform leaves what the device
        // transform adds beyond the painter's own transforms.
        const QTransform base = logical * painter.deviceTransform();
        return base.mapRect(QRectF(0, 0, device->width(), device->height()));
    }
    if (type != QInternal::Image && type != QInternal::Pixmap)
        return std::nullopt;
    // Scaled by the pixel ratio: too large for some devices, never too small.
    const double ratio = std::max(1.0, device->devicePixelRatio());
    // A 100 x 50 image at ratio 2 gives (0, 0, 200, 100).
    return QRectF(0, 0, device->width() * ratio, device->height() * ratio);
}

QRectF MRasterDevice::Clipped(const QPainter& painter, const QRectF& deviceArea)
{
    if (!painter.hasClipping())
        return deviceArea;
    // The clip's bounding rectangle is in logical coordinates, so it is mapped to device pixels
    // before intersecting.
    return deviceArea & painter.deviceTransform().mapRect(painter.clipBoundingRect());
}
