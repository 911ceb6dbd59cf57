/*
 * Puts a bitmap on the clipboard and, when a drawer is given, also offers SVG. The SVG is only
 * made the first time a program retrieves it, then kept in mutable mSvg.
 */
#include "app/CMapPartMimeData.h"

#include "export/MImageFiles.h"

#include <QImage>

CMapPartMimeData::CMapPartMimeData(const QImage& image, CViewConfig::PartDrawer drawer, const QRectF& part,
                                   const QString& title)
    : mDrawer(std::move(drawer)), mPart(part), mTitle(title)
{
    setImageData(image);
}

QStringList CMapPartMimeData::formats() const
{
    QStringList types = QMimeData::formats();
    if (mDrawer)
        types << QString::fromLatin1(kSvgType);
    return types;
}

bool CMapPartMimeData::hasFormat(const QString& mimeType) const
{
    return (mDrawer && mimeType == QLatin1String(kSvgType)) || QMimeData::hasFormat(mimeType);
}

QVariant CMapPartMimeData::retrieveData(const QString& mimeType, QMetaType type) const
{
    if (mDrawer && mimeType == QLatin1String(kSvgType)) {
        // An empty cache triggers drawing, so a result that comes back empty is drawn again on the
        // next request.
        if (mSvg.isEmpty())
            mSvg = MImageFiles::SvgOfPart(mDrawer, mPart, mTitle);
        return mSvg;
    }
    return QMimeData::retrieveData(mimeType, type);
}
