/*
 * Turns build-time macros into the program's version, addresses and text lines. Addresses pass
 * through Configured, so an empty setting gives an empty URL and the word guide gives the user
 * guide's local file.
 */
#include "app/MProductInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace MProductInfo {

namespace {

// A configured address; a word such as "guide" stands for the user guide.
QUrl Configured(const char* value)
{
    const QString text = QString::fromUtf8(value).trimmed();
    if (text.isEmpty())
        return QUrl();
    // Compared after trimming, so "guide" with spaces around it still matches; case matters.
    if (text == QLatin1String("guide"))
        return UserGuide();
    return QUrl(text);
}

}  // namespace

QString Version()
{
    return QStringLiteral(KQ_VERSION);
}

QUrl UserGuide()
{
    const QString installed = QCoreApplication::applicationDirPath() + QStringLiteral("/../") +
                              QStringLiteral(KQ_INSTALL_DOCDIR) + QStringLiteral("/guide/index.html");
    // The installed copy is tried first, relative to the executable's directory; cleanPath folds
    // the ".." before the file check.
    for (const QString& path : {installed, QStringLiteral(KQ_SOURCE_DIR "/docs/guide/index.html")}) {
        const QFileInfo file(QDir::cleanPath(path));
        if (file.isFile())
            return QUrl::fromLocalFile(file.absoluteFilePath());
    }
    return QUrl();
}

QUrl ProductPage()
{
    return Configured(KQ_PRODUCT_URL);
}

QUrl MakerPage()
{
    return Configured(KQ_MAKER_URL);
}

QString ContactLine()
{
    return QString::fromUtf8(KQ_CONTACT_LINE);
}

QUrl ContactLink()
{
    return Configured(KQ_CONTACT_URL);
}

QString OwnerLine()
{
    return QString::fromUtf8(KQ_OWNER_LINE);
}

QUrl OwnerLink()
{
    return Configured(KQ_OWNER_URL);
}

QIcon ProductIcon()
{
    return QIcon(QStringLiteral(":/karyoquill/icons/karyoquill.svg"));
}

}  // namespace MProductInfo
