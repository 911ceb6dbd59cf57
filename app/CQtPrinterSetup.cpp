/*
 * Keeps printer settings as a compact JSON string, holding the printer name or PDF output, the
 * output file, the paper, the orientation and margins in points. A fresh QPrinter is filled from
 * the string each time it is needed, and the string is rewritten from the printer after a dialog
 * is accepted. PageWidth and PageHeight cache the printable area for the string now held.
 */
#include "app/CQtPrinterSetup.h"

#include "app/CQtPrinterGraphics.h"
#include "dialogs/IDialogServices.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageLayout>
#include <QPrinter>
#include <QWidget>

#include <cmath>

namespace {

QWidget* WindowOf(QObject* window)
{
    return qobject_cast<QWidget*>(window);
}

}  // namespace

// Starts from a default QPrinter, so the first settings string and page size are the platform's
// own.
CQtPrinterSetup::CQtPrinterSetup(IDialogServices& services) : mServices(services)
{
    // What the platform starts with, until settings are given.
    QPrinter printer;
    SetSetupString(SettingsOf(printer));
}

// Every length is in points. The paper is saved both as its size id and as its size, so that a
// custom paper can still be restored.
QByteArray CQtPrinterSetup::SettingsOf(const QPrinter& printer)
{
    const QPageLayout layout = printer.pageLayout();
    const QSizeF paper = layout.pageSize().size(QPageSize::Point);
    const QMarginsF margins = layout.margins(QPageLayout::Point);
    QJsonObject settings;
    settings.insert(QStringLiteral("printer"), printer.printerName());
    settings.insert(QStringLiteral("pdf"), printer.outputFormat() == QPrinter::PdfFormat);
    settings.insert(QStringLiteral("file"), printer.outputFileName());
    settings.insert(QStringLiteral("paper"), int(layout.pageSize().id()));
    settings.insert(QStringLiteral("paperSize"), QJsonArray{paper.width(), paper.height()});
    settings.insert(QStringLiteral("landscape"), layout.orientation() == QPageLayout::Landscape);
    settings.insert(QStringLiteral("margins"),
                    QJsonArray{margins.left(), margins.top(), margins.right(), margins.bottom()});
    return QJsonDocument(settings).toJson(QJsonDocument::Compact);
}

void CQtPrinterSetup::ApplySettings(QPrinter& printer, const QByteArray& text)
{
    // Text that is not a JSON object, or is an empty one, leaves the printer untouched.
    const QJsonObject settings = QJsonDocument::fromJson(text).object();
    if (settings.isEmpty())
        return;  // not ours, or damaged: the platform's defaults stay
    // PDF output takes precedence, and the printer name is then not applied. An empty name keeps
    // the printer's own default.
    if (settings.value(QStringLiteral("pdf")).toBool()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
    } else {
        const QString name = settings.value(QStringLiteral("printer")).toString();
        if (!name.isEmpty())
            printer.setPrinterName(name);
    }
    const QString file = settings.value(QStringLiteral("file")).toString();
    if (!file.isEmpty())
        printer.setOutputFileName(file);
    // A missing id reads as -1, which falls outside the range below and leads on to the explicit
    // size.
    const auto id = QPageSize::PageSizeId(settings.value(QStringLiteral("paper")).toInt(-1));
    const QJsonArray size = settings.value(QStringLiteral("paperSize")).toArray();
    QPageSize pageSize;
    // A named size is used when the id lies between A4 and Custom (Custom excluded). Otherwise a
    // positive width and height in points form a custom size. When neither applies, the paper
    // stays as it is.
    if (id >= QPageSize::A4 && id < QPageSize::Custom)
        pageSize = QPageSize(id);
    else if (size.size() == 2 && size[0].toDouble() > 0 && size[1].toDouble() > 0)
        pageSize = QPageSize(QSizeF(size[0].toDouble(), size[1].toDouble()), QPageSize::Point);
    if (pageSize.isValid())
        printer.setPageSize(pageSize);
    // Orientation is always set, and a missing key means portrait.
    printer.setPageOrientation(settings.value(QStringLiteral("landscape")).toBool() ? QPageLayout::Landscape
                                                                                    : QPageLayout::Portrait);
    const QJsonArray margins = settings.value(QStringLiteral("margins")).toArray();
    // Margins are applied only when all four are present, in the order left, top, right, bottom.
    if (margins.size() == 4) {
        printer.setPageMargins(QMarginsF(margins[0].toDouble(), margins[1].toDouble(), margins[2].toDouble(),
                                         margins[3].toDouble()),
                               QPageLayout::Point);
    }
}

void CQtPrinterSetup::SetSetupString(const QByteArray& settings)
{
    QPrinter printer;
    ApplySettings(printer, settings);
    // Empty settings are replaced by those of a default printer, so SetupString never returns an
    // empty string.
    mSettings = settings.isEmpty() ? SettingsOf(printer) : settings;
    const QRectF area = printer.pageLayout().paintRect(QPageLayout::Point);
    // The printable area is rounded to whole points; for example, 595.3 by 841.9 becomes 595 by
    // 842.
    mPageWidth = int(std::lround(area.width()));
    mPageHeight = int(std::lround(area.height()));
}

int CQtPrinterSetup::PageWidth() const
{
    return mPageWidth;
}

int CQtPrinterSetup::PageHeight() const
{
    return mPageHeight;
}

// The dialog edits a printer built from the stored string. Only an accepted dialog rewrites the
// string and the page size.
bool CQtPrinterSetup::RunPageSetupDialog(QObject* window)
{
    QPrinter printer;
    ApplySettings(printer, mSettings);
    if (!mServices.RunPageSetupDialog(WindowOf(window), printer))
        return false;
    SetSetupString(SettingsOf(printer));
    return true;
}

std::unique_ptr<IPrinterGraphics> CQtPrinterSetup::RunPrintDialog(QObject* window)
{
    // A high-resolution printer is used for real output, unlike the screen-resolution printers
    // used to measure and store settings.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    ApplySettings(*printer, mSettings);
    if (!mServices.RunPrintDialog(WindowOf(window), *printer))
        return nullptr;
    // The confirmed settings are stored before the painter starts, so they are kept even when the
    // painter then fails to begin.
    SetSetupString(SettingsOf(*printer));
    auto graphics = std::make_unique<CQtPrinterGraphics>(std::move(printer));
    if (!graphics->IsActive())
        return nullptr;
    return graphics;
}
