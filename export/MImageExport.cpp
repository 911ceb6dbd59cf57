/*
 * Turns a view's pages into image files. SaveImage first picks a format from the kind and file
 * type and checks that the page fits it. For each page it places the view's group with
 * StPageGroupPlacement, then either renders it into one of up to two bitmaps or hands it to the
 * PICT, SVG or PDF writer; a bitmap is encoded on another thread while the next page draws.
 * Exports of several pages, except PDF, go through a CImagePageFolder that is prepared first, then
 * committed with the written names at the end or abandoned on the first failure.
 */
#include "export/MImageExport.h"

#include "export/CImagePageFolder.h"
#include "export/CPdfDocumentWriter.h"
#include "export/CPictVectorWriter.h"
#include "export/MImageFiles.h"
#include "export/MPictBitmap.h"
#include "export/StPageGroupPlacement.h"
#include "views/CSceneRenderer.h"
#include "views/CViewConfig.h"
#include "views/Group2D.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <array>
#include <cmath>
#include <future>
#include <optional>

namespace MImageExport {

namespace {

enum class Format { Png, BitmapPict, VectorPict, Svg, Pdf };

constexpr double kInchesPerMetre = 1 / 0.0254;
constexpr double kScreenResolution = 72;
// QuickDraw coordinates are 16-bit.
constexpr int kLargestVectorPict = 0x7FFF;

// SVG and PDF are chosen by file type whatever the kind, then kind 2 gives vector PICT, and a
// bitmap kind is PNG only for the PNG type; e.g. kind 1 with the PICT type gives BitmapPict.
Format FormatOf(int kind, const QString& fileType)
{
    if (fileType == kSvgFileType)
        return Format::Svg;
    if (fileType == kPdfFileType)
        return Format::Pdf;
    if (kind == kVectorPicture)
        return Format::VectorPict;
    return fileType == kPngFileType ? Format::Png : Format::BitmapPict;
}

bool IsBitmap(Format format)
{
    return format == Format::Png || format == Format::BitmapPict;
}

// mStopped stays false here, and the message must be non-empty for Succeeded to report the
// failure.
CImageExportResult Failure(const QString& message, int failedPage = -1, int pagesWritten = 0)
{
    return {message, failedPage, pagesWritten};
}

QString WriteFailedMessage(const QString& path)
{
    return QStringLiteral("Could not write the image file \"%1\".").arg(QDir::toNativeSeparators(path));
}

// Draws the page group into the bitmap, cleared to white first.
void RenderBitmap(QImage& bitmap, const Group2D& group)
{
    bitmap.fill(Qt::white);
    QPainter painter(&bitmap);
    CSceneRenderer::DrawObject(painter, group);
}

// A bitmap page being encoded and written on a second thread while the next
// page renders: on a crowded map encoding takes a fifth of a page's time,
// which the second core then hides.
struct PendingPage {
    std::future<bool> written;
    QString path;
    QString fileName;
    int page = 0;
};

// Returns at once; get on the future blocks until the PNG or PICT file is written and gives
// whether it was.
std::future<bool> WriteInBackground(Format format, const QImage& bitmap, const QString& path)
{
    // The bitmap is not drawn on again before the write has been waited for.
    return std::async(std::launch::async, [format, &bitmap, path] {
        if (format == Format::Png)
            return MImageFiles::WritePng(path, bitmap);
        return MImageFiles::WriteBytes(path, MPictBitmap::Picture(bitmap));
    });
}

}  // namespace

QString FileExt(int kind, const QString& fileType)
{
    switch (FormatOf(kind, fileType)) {
    case Format::Png: return QStringLiteral(".png");
    case Format::Svg: return QStringLiteral(".svg");
    case Format::Pdf: return QStringLiteral(".pdf");
    case Format::BitmapPict:
    // Bitmap and vector PICT share the .pct extension.
    case Format::VectorPict: break;
    }
    return QStringLiteral(".pct");
}

QString FileFilter(int kind, const QString& fileType)
{
    // E.g. kind 2 with the PNG type names kPictFileType; SVG and PDF types pass through unchanged
    // because FormatOf picks them first.
    return FormatOf(kind, fileType) == Format::VectorPict ? kPictFileType : fileType;
}

bool WritesFolder(int pageCount, const QString& fileType)
{
    // One page, or any number of pages in a PDF, goes to the target file itself.
    return pageCount >= 2 && fileType != kPdfFileType;
}

QString PageFileName(int page, const QString& ext)
{
    // Page 0 with ".png" gives "P001.png"; the width of 3 is a minimum, so page 999 gives
    // "P1000.png".
    return QStringLiteral("P%1%2").arg(page + 1, 3, 10, QChar('0')).arg(ext);
}

CImageExportResult SaveImage(CViewConfig& view, int kind, const QString& fileType, const QString& target,
                             const PageStarted& pageStarted)
{
    // Unknown kinds are refused before any file or folder is touched.
    if (kind != kLowResolutionBitmap && kind != kHighResolutionBitmap && kind != kVectorPicture)
        return Failure(QStringLiteral("Unknown image kind %1.").arg(kind));
    const Format format = FormatOf(kind, fileType);
    const int pageCount = view.PageCount();
    const QSize pageSize(view.PageWidth(), view.PageHeight());
    if (pageCount < 1 || pageSize.isEmpty())
        return Failure(QStringLiteral("The map has no pages to save."));

    // Only a high-resolution bitmap doubles the pixels; e.g. a 600 × 800 page at kind 1 becomes
    // 1200 × 1600 pixels, while vector formats keep one unit per map unit.
    const int pixelsPerUnit = IsBitmap(format) && kind == kHighResolutionBitmap ? 2 : 1;
    // Two bitmaps take turns when there are several pages, so that one is
    // drawn while the other is written; one serves when memory is short.
    std::array<QImage, 2> bitmaps;
    int bitmapCount = 0;
    if (IsBitmap(format)) {
        const QSize pixelSize = pageSize * pixelsPerUnit;
        if (format == Format::BitmapPict && !MPictBitmap::FitsPicture(pixelSize))
            return Failure(QStringLiteral("The page is too large for a PICT file."));
        // Records 72 dots an inch, doubled at high resolution, as dots per metre: 72 × 2 / 0.0254
        // rounds to 5669.
        const int dotsPerMetre = static_cast<int>(std::lround(kScreenResolution * pixelsPerUnit * kInchesPerMetre));
        // A single page needs only one bitmap; if the second allocation fails, every page shares
        // the first.
        for (int i = 0; i < std::min(pageCount, 2); ++i) {
            QImage bitmap(pixelSize, QImage::Format_RGB32);
            if (bitmap.isNull())
                break;
            bitmap.setDotsPerMeterX(dotsPerMetre);
            bitmap.setDotsPerMeterY(dotsPerMetre);
            bitmaps[size_t(bitmapCount++)] = bitmap;
        }
        if (bitmapCount == 0) {
            return Failure(QStringLiteral("Not enough memory for an image of %1 x %2 pixels.")
                               .arg(pixelSize.width())
                               .arg(pixelSize.height()));
        }
    } else if (format == Format::VectorPict
               && (pageSize.width() > kLargestVectorPict || pageSize.height() > kLargestVectorPict)) {
        return Failure(QStringLiteral("The page is too large for a PICT file."));
    }

    const QString ext = FileExt(kind, fileType);
    const bool intoFolder = WritesFolder(pageCount, fileType);
    // A single-file export cannot write over a folder of that name, so it is refused before any
    // writing.
    if (!intoFolder && QFileInfo(target).isDir()) {
        return Failure(QStringLiteral("\"%1\" is a folder. Choose a name for the image file.")
                           .arg(QDir::toNativeSeparators(target)));
    }
    CImagePageFolder folder;
    if (intoFolder) {
        if (const QString message = folder.Prepare(target); !message.isEmpty())
            return Failure(message);
    }
    std::optional<CPdfDocumentWriter> pdf;
    if (format == Format::Pdf) {
        pdf.emplace();
        // The PDF file is opened before any page is drawn, so a failure here reports page 0.
        if (!pdf->Open(target, pageSize, view.Name()))
            return Failure(WriteFailedMessage(target), 0);
    }

    QStringList written;
    std::optional<PendingPage> pending;
    // Waits for the page being written in the background, if any: records it
    // once written, or gives the failure to report.
    const auto finishPending = [&]() -> std::optional<CImageExportResult> {
        if (!pending)
            return std::nullopt;
        // pending is cleared before the result is known, so a later call finds nothing to wait on
        // even after a failure.
        PendingPage done = std::move(*pending);
        pending.reset();
        if (done.written.get()) {
            written.append(done.fileName);
            return std::nullopt;
        }
        folder.Abandon();
        return Failure(WriteFailedMessage(done.path), done.page, static_cast<int>(written.size()));
    };

    bool stopped = false;
    for (int page = 0; page < pageCount; ++page) {
        // The callback gets 1-based numbers, e.g. (1, 5) for index 0 of five pages; a false answer
        // leaves the loop, and pages written so far are still committed below.
        if (pageStarted && !pageStarted(page + 1, pageCount)) {
            stopped = true;
            break;
        }
        const auto group = view.GetImage(page);
        Q_ASSERT(group);
        // High-resolution bitmaps draw at scale 2, other kinds at the group's own scale; the
        // placement is undone at the end of each pass, including the continue and every early
        // return.
        const StPageGroupPlacement placed(*group, view, page, pixelsPerUnit == 2 ? 2 : group->Scale());

        const QString fileName = PageFileName(page, ext);
        const QString path = intoFolder ? folder.PagePath(fileName) : target;
        if (IsBitmap(format)) {
            // Pages alternate between bitmaps by parity, e.g. page 3 draws into bitmaps[1]; with
            // one bitmap every page uses index 0.
            QImage& bitmap = bitmaps[size_t(page % bitmapCount)];
            // With one bitmap, the page before must be out of it first.
            if (bitmapCount == 1) {
                if (auto failure = finishPending())
                    return *failure;
            }
            RenderBitmap(bitmap, *group);
            // The previous page's write is waited for only after this page is drawn, so drawing
            // overlaps writing; the bitmap being drawn was freed when its write was waited for two
            // pages earlier.
            if (auto failure = finishPending())
                return *failure;
            pending = PendingPage{WriteInBackground(format, bitmap, path), path, fileName, page};
            continue;
        }
        // Vector formats are written on this thread, one page at a time.
        bool ok = false;
        switch (format) {
        case Format::VectorPict:
            ok = MImageFiles::WriteBytes(path, CPictVectorWriter::Picture(*group, pageSize));
            break;
        case Format::Svg:
            ok = MImageFiles::WriteSvg(path, *group, pageSize, view.Name());
            break;
        case Format::Pdf:
            ok = pdf->AddPage(*group);
            break;
        case Format::Png:
        case Format::BitmapPict:
            break;
        }
        if (!ok) {
            folder.Abandon();
            // A PDF that fails is not written at all.
            const int pagesWritten = format == Format::Pdf ? 0 : static_cast<int>(written.size());
            return Failure(WriteFailedMessage(path), page, pagesWritten);
        }
        written.append(fileName);
    }
    // Waits for the last bitmap page, also when the loop was stopped early.
    if (auto failure = finishPending())
        return *failure;

    // Closing can fail after every page was added; the result then names no page and counts none
    // written.
    if (pdf && !pdf->Close())
        return Failure(WriteFailedMessage(target));
    if (intoFolder) {
        // Commit gets the names of the pages written; if it fails, the count is still reported.
        if (const QString message = folder.Commit(written); !message.isEmpty())
            return Failure(message, -1, static_cast<int>(written.size()));
    }
    // An empty message marks success; stopped tells the caller that pages after the stop were not
    // written.
    return {QString(), -1, static_cast<int>(written.size()), stopped};
}

}  // namespace MImageExport
