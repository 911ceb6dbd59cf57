/*
 * Writes single image files through QSaveFile: each writer opens the file, writes, and returns the
 * result of commit, while an early false return leaves the file uncommitted. SVG output, to a file
 * or to an in-memory buffer, goes through PaintSvg, which sets up one page of a QSvgGenerator and
 * runs a drawing callback on a painter over it.
 */
#include "export/MImageFiles.h"

#include "export/MPngEncoder.h"
#include "views/CSceneRenderer.h"
#include "views/Group2D.h"

#include <QBuffer>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>

namespace MImageFiles {

bool WritePng(const QString& path, const QImage& image)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!MPngEncoder::Write(file, image))
        return false;
    return file.commit();
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write counts as a failure.
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

namespace {

// One SVG page of size map units drawn by `draw`, written to the device.
bool PaintSvg(QIODevice& device, const QSize& pageSize, const QString& title,
              const std::function<void(QPainter&)>& draw)
{
    QSvgGenerator generator;
    generator.setOutputDevice(&device);
    generator.setSize(pageSize);
    generator.setViewBox(QRect(QPoint(0, 0), pageSize));
    generator.setResolution(72);
    generator.setTitle(title);
    QPainter painter;
    if (!painter.begin(&generator))
        return false;
    draw(painter);
    // The result of end tells whether the painter finished on the generator.
    return painter.end();
}

}  // namespace

bool WriteSvg(const QString& path, const Group2D& group, const QSize& pageSize, const QString& title)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!PaintSvg(file, pageSize, title, [&group](QPainter& painter) { CSceneRenderer::DrawObject(painter, group); }))
        return false;
    return file.commit();
}

QByteArray SvgOfPart(const CViewConfig::PartDrawer& drawer, const QRectF& part, const QString& title)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // A missing drawer, an empty part or a buffer that cannot open all give an empty result.
    if (!drawer || part.isEmpty() || !buffer.open(QIODevice::WriteOnly))
        return QByteArray();
    // Rounds the part's size to whole units, at least 1 × 1; e.g. a 0.4 × 10.6 part gives a 1 × 11
    // page.
    const QSize size = part.size().toSize().expandedTo(QSize(1, 1));
    const bool painted = PaintSvg(buffer, size, title, [&](QPainter& painter) {
        // The SVG's view box shows the part alone.
        painter.translate(-part.topLeft());
        drawer(painter, part);
    });
    // A failed paint discards any bytes that already reached the buffer.
    return painted ? bytes : QByteArray();
}

}  // namespace MImageFiles
