#pragma once

#include "views/CViewConfig.h"

#include <QMimeData>
#include <QRectF>

// What Copy puts on the clipboard from a map window: the visible part of the
// map as an image, and as SVG. The SVG of a large map is long in the making
// and is made only when a program asks for it on pasting.
class CMapPartMimeData : public QMimeData
{
    Q_OBJECT

public:
    static constexpr const char* kSvgType = "image/svg+xml";

    CMapPartMimeData(const QImage& image, CViewConfig::PartDrawer drawer, const QRectF& part, const QString& title);

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    CViewConfig::PartDrawer mDrawer;
    QRectF mPart;
    QString mTitle;
    mutable QByteArray mSvg;
};
