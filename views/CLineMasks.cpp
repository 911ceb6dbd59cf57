/*
 * Caches, one cache per thread, the pixel runs that up to three antialiased straight lines ink.
 * The key is the pen width and each endpoint relative to the start pixel, both in 1/64 pixels.
 * MaskOf maps the lines by hand, builds and hashes the key, and picks one of a fixed number of
 * slots. On a miss, Render paints the lines on a scratch image and scans its alpha into runs,
 * overwriting whatever the slot held.
 */
#include "views/CLineMasks.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Lines longer or wider than this (device pixels) are not followed.
constexpr double kLongestLine = 256;
constexpr double kWidestPen = 2;
// Room around the lines' mask for their pen and antialiasing.
constexpr int kMaskMargin = 4;
// A key that hashes to an occupied slot evicts the slot's earlier mask.
constexpr int kSlots = 4096;

}

CLineMasks& CLineMasks::ForThisThread()
{
    thread_local CLineMasks masks;
    return masks;
}

CLineMasks::CLineMasks() : mSlots(kSlots) {}

const std::vector<CLineMasks::Run>* CLineMasks::MaskOf(const Lines& lines, int count, const QTransform& device,
                                                       QPoint& anchor)
{
    // Scale and translation only: mapped by hand, as this runs for every
    // arrow of a map.
    const double scale = device.m11();
    const double dx = device.dx();
    const double dy = device.dy();
    const double pen = lines[0]->BorderWidth() * scale;
    // Written as !(<=) so that a NaN width also returns null.
    if (!(pen <= kWidestPen))
        return nullptr;
    const double startX = lines[0]->X() * scale + dx;
    const double startY = lines[0]->Y() * scale + dy;
    if (!(std::abs(startX) <= 1e8) || !(std::abs(startY) <= 1e8))
        return nullptr;
    // Whole pixels and 1/64 pixels without the library's rounding calls.
    constexpr double kOffset = 1 << 30;
    // Adding 2^30 makes the value positive, so truncation floors it. For example, -3.25 becomes
    // 2^30 - 3.25, truncates to 2^30 - 4, and ends as -4.
    const double ax = double(qint64(startX + kOffset)) - kOffset;
    const double ay = double(qint64(startY + kOffset)) - kOffset;
    // Rounds to the nearest 1/64 with the same offset trick: 0.3 gives 19.2 + 0.5, which truncates
    // to 19.
    const auto sixtyFourths = [](double v) { return qint32(qint64(v * 64 + (kOffset + 0.5)) - qint64(kOffset)); };
    Key key;
    key.values[0] = count;
    key.values[1] = sixtyFourths(pen);
    for (int i = 0; i < count; ++i) {
        const CurveShape& line = *lines[size_t(i)];
        const double v[4] = {line.X() * scale + dx - ax, line.Y() * scale + dy - ay, line.X2() * scale + dx - ax,
                             line.Y2() * scale + dy - ay};
        for (int k = 0; k < 4; ++k) {
            // An endpoint farther than kLongestLine from the start pixel, or a NaN, gives null.
            // This also keeps every 1/64 value well inside qint32.
            if (!(std::abs(v[k]) <= kLongestLine))
                return nullptr;
            key.values[size_t(2 + 4 * i + k)] = sixtyFourths(v[k]);
        }
    }
    quint64 hash = 1469598103934665603ull;
    for (const qint32 v : key.values)
        hash = (hash ^ quint64(quint32(v))) * 1099511628211ull;
    // The hash's top bits choose the slot. A hit needs the whole key to be equal, so a collision
    // only costs a repaint.
    Slot& slot = mSlots[size_t(hash >> 40) % kSlots];
    if (!slot.used || !(slot.key == key))
        Render(slot, key, lines, count, device, ax, ay);
    anchor = QPoint(int(ax), int(ay));
    return &slot.runs;
}

// Paints the lines as the renderer draws a line, at the same place within a
// pixel, and keeps the runs of pixels they touch.
void CLineMasks::Render(Slot& slot, const Key& key, const Lines& lines, int count, const QTransform& device, double ax,
                        double ay)
{
    double minX = 0;
    double minY = 0;
    double maxX = 0;
    double maxY = 0;
    for (int i = 0; i < count; ++i) {
        const CurveShape& line = *lines[size_t(i)];
        for (const QPointF& p : {QPointF(line.X(), line.Y()), QPointF(line.X2(), line.Y2())}) {
            const QPointF d = device.map(p) - QPointF(ax, ay);
            minX = std::min(minX, d.x());
            minY = std::min(minY, d.y());
            maxX = std::max(maxX, d.x());
            maxY = std::max(maxY, d.y());
        }
    }
    // The bounds start at 0, so the start pixel always lies inside the image. The margin leaves
    // room for the pen and for antialiasing.
    const int ox = int(std::floor(minX)) - kMaskMargin;
    const int oy = int(std::floor(minY)) - kMaskMargin;
    const int width = int(std::ceil(maxX)) - ox + kMaskMargin + 1;
    const int height = int(std::ceil(maxY)) - oy + kMaskMargin + 1;
    QImage scratch(width, height, QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Qt::transparent);
    {
        QPainter painter(&scratch);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // The shift puts device point (ax, ay) at scratch pixel (-ox, -oy), so each line keeps the
        // same fraction of a pixel it has on the real image.
        painter.setWorldTransform(QTransform(device.m11(), device.m12(), device.m21(), device.m22(),
                                             device.dx() - ax - ox, device.dy() - ay - oy));
        for (int i = 0; i < count; ++i) {
            const CurveShape& line = *lines[size_t(i)];
            painter.setPen(QPen(QColor(0, 0, 0), line.BorderWidth(), Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
            painter.drawLine(QPointF(line.X(), line.Y()), QPointF(line.X2(), line.Y2()));
        }
    }
    slot.runs.clear();
    for (int sy = 0; sy < height; ++sy) {
        const QRgb* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(sy));
        for (int sx = 0; sx < width;) {
            if (qAlpha(row[sx]) == 0) {
                ++sx;
                continue;
            }
            const int begin = sx;
            while (sx < width && qAlpha(row[sx]) != 0)
                ++sx;
            // Adding ox and oy back makes each run relative to the anchor pixel.
            slot.runs.push_back({oy + sy, ox + begin, ox + sx});
        }
    }
    slot.key = key;
    slot.used = true;
}
