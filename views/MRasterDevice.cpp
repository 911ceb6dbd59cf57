#include "views/MRasterDevice.h"

#include <QImage>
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
    return image->devicePixelRatio() == 1 && painter.opacity() == 1
        && painter.compositionMode() == QPainter::CompositionMode_SourceOver;
}
