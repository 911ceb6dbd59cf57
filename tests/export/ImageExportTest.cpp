/*
 * Checks MImageExport, which saves the pages of a view as PNG, PICT, SVG or PDF. Kind 0 gives
 * 300×200 bitmaps, kind 1 gives bitmaps at twice that size, and kind 2 gives vector output. One
 * page goes to the chosen file. Several pages go into a folder of files named P001 and onward,
 * except that PDF keeps every page in one file. An optional callback is told each page and its
 * count before the page is written, and returning false stops the export. Every export, failed or
 * not, must leave the view's groups as they were and report a message, the failed page and the
 * pages written in CImageExportResult.
 */
#include "export/CImagePageFolder.h"
#include "export/MImageExport.h"
#include "tests/export/ImageCompare.h"
#include "tests/export/PagedTestView.h"
#include "tests/export/PictTestReader.h"
#include "views/CViewConfig.h"
#include "views/Group2D.h"
#include "views/RectShape.h"
#include "views/StringShape.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using MImageExport::SaveImage;

// Checks that the image shows the page's band in place: its colour just
// inside the band's right and bottom edges, white just outside them.
void ExpectBandOfPage(const QImage& image, int page, int pixelsPerUnit)
{
    // Coordinates are in page units scaled to pixels. With pixelsPerUnit 2, (245, 20) reads pixel
    // (490, 40). The band's colour repeats every four pages. The band's right edge lies between
    // 245 and 255, and its bottom edge between 155 and 165.
    const auto at = [&](int x, int y) { return QColor(image.pixel(x * pixelsPerUnit, y * pixelsPerUnit)); };
    const QColor color(kPageColors[page % 4]);
    EXPECT_EQ(at(20, 20), color);
    EXPECT_EQ(at(245, 20), color);
    EXPECT_EQ(at(255, 20), QColor(Qt::white));
    EXPECT_EQ(at(20, 155), color);
    EXPECT_EQ(at(20, 165), QColor(Qt::white));
}

QStringList Entries(const QString& folder)
{
    // Hidden files are listed too, so a leftover temporary item would show, and the names come
    // back sorted for exact list comparisons.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

void WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// An unreadable or missing file reads as empty, which the callers treat as a failure.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ImageExportTest, KindAndFileTypeDecideExtensionAndFilter)
{
    struct Case { int kind; QString fileType; const char* ext; QString filter; };
    const QString png = MImageExport::kPngFileType;
    const QString pict = MImageExport::kPictFileType;
    // Kind 2 with PNG chosen yields PICT, because vector output cannot be PNG. An unknown type
    // with a bitmap kind still gets ".pct", but the filter keeps the stored text.
    const Case cases[] = {
        {0, png, ".png", png},   {1, png, ".png", png},   {0, pict, ".pct", pict},
        {1, pict, ".pct", pict},
        // A vector image is PICT even while PNG is chosen for bitmaps.
        {2, png, ".pct", pict},  {2, pict, ".pct", pict},
        // Any other stored type means PICT, as the dialog reads it.
        {0, "Something", ".pct", "Something"},
        {2, MImageExport::kSvgFileType, ".svg", MImageExport::kSvgFileType},
        {0, MImageExport::kPdfFileType, ".pdf", MImageExport::kPdfFileType},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.kind).arg(c.fileType).toStdString());
        EXPECT_EQ(MImageExport::FileExt(c.kind, c.fileType), QString(c.ext));
        EXPECT_EQ(MImageExport::FileFilter(c.kind, c.fileType), c.filter);
    }
    // Page indexes are zero-based and padded to at least three digits, so 999 becomes "P1000".
    EXPECT_EQ(MImageExport::PageFileName(0, ".png"), "P001.png");
    EXPECT_EQ(MImageExport::PageFileName(41, ".pct"), "P042.pct");
    EXPECT_EQ(MImageExport::PageFileName(999, ".svg"), "P1000.svg");
    // WritesFolder answers false for a PNG bitmap, true for kind 2 with PNG, and false for the
    // unknown kind 3.
    EXPECT_FALSE(MImageExport::WritesFolder(1, png));
    EXPECT_TRUE(MImageExport::WritesFolder(2, png));
    EXPECT_FALSE(MImageExport::WritesFolder(3, MImageExport::kPdfFileType));
}

TEST(ImageExportTest, OnePageGoesToTheChosenFileInEveryKindAndFormat)
{
    QTemporaryDir folder;
    PagedTestView view(1);
    struct Case { int kind; QString fileType; const char* name; QSize pixels; };
    const Case cases[] = {
        {0, MImageExport::kPngFileType, "low.png", QSize(300, 200)},
        {1, MImageExport::kPngFileType, "high.png", QSize(600, 400)},
        {0, MImageExport::kPictFileType, "low.pct", QSize(300, 200)},
        {1, MImageExport::kPictFileType, "high.pct", QSize(600, 400)},
        {2, MImageExport::kPngFileType, "vector.pct", QSize()},
        {2, MImageExport::kSvgFileType, "vector.svg", QSize()},
        {2, MImageExport::kPdfFileType, "vector.pdf", QSize()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = folder.filePath(c.name);
        const CImageExportResult result = SaveImage(view, c.kind, c.fileType, target);
        EXPECT_TRUE(result.Succeeded()) << result.mMessage.toStdString();
        EXPECT_EQ(result.mPagesWritten, 1);
        EXPECT_TRUE(view.GroupsUntouched());
        const QByteArray bytes = ReadFile(target);
        ASSERT_FALSE(bytes.isEmpty());
        QImage image;
        // Kind 2 is excluded here because with PNG chosen it writes a vector PICT, which the later
        // branches handle.
        if (c.fileType == MImageExport::kPngFileType && c.kind != 2) {
            image.load(target);
        } else if (c.kind != 2) {
            // A bitmap PICT must hold exactly one 0x009A record, whose data decodes to the image
            // checked below. Its frame matches the pixel size.
            const PictTestPicture picture = PictTestReader::Parse(bytes);
            ASSERT_TRUE(picture.mValid) << picture.mError.toStdString();
            EXPECT_EQ(picture.mFrame.size(), c.pixels);
            ASSERT_EQ(picture.All(0x009A).size(), 1u);
            image = PictTestReader::DirectBits(picture.All(0x009A)[0].mData);
        } else if (QString(c.name).endsWith(".pct")) {
            const PictTestPicture picture = PictTestReader::Parse(bytes);
            ASSERT_TRUE(picture.mValid) << picture.mError.toStdString();
            // A vector PICT keeps the 300×200 frame at every kind, and its single 0x0031 record is
            // checked for the page's top-left at the origin.
            EXPECT_EQ(picture.mFrame, QRect(0, 0, 300, 200));
            EXPECT_TRUE(picture.All(0x009A).empty());    // shapes, not pixels
            ASSERT_EQ(picture.All(0x0031).size(), 1u);
            // The page's top left lands on the picture's origin.
            EXPECT_EQ(PictTestReader::Rect(picture.All(0x0031)[0].mData, 0), QRect(0, 0, 250, 160));
            EXPECT_TRUE(bytes.contains("Page 1"));
        } else if (QString(c.name).endsWith(".svg")) {
            EXPECT_TRUE(bytes.contains("viewBox=\"0 0 300 200\""));
            EXPECT_TRUE(bytes.contains("Page 1"));
        } else {
            EXPECT_TRUE(bytes.startsWith("%PDF"));
        }
        // Vector cases leave the size invalid, so only bitmaps get the pixel check, at scale 2 for
        // kind 1.
        if (c.pixels.isValid()) {
            ASSERT_EQ(image.size(), c.pixels);
            ExpectBandOfPage(image, 0, c.kind == 1 ? 2 : 1);
        }
    }
}

TEST(ImageExportTest, AStoppedExportKeepsThePagesWrittenBeforeIt)
{
    QTemporaryDir folder;
    PagedTestView view(4);
    for (const QString& type : {MImageExport::kPngFileType, MImageExport::kPdfFileType}) {
        SCOPED_TRACE(type.toStdString());
        // PNG pages go into a folder, while PDF writes a single file.
        const QString target = folder.filePath(type == MImageExport::kPdfFileType ? "map.pdf" : "map Images");
        const CImageExportResult result =
            SaveImage(view, 0, type, target, [](int page, int) { return page < 3; });
        EXPECT_TRUE(result.Succeeded()) << result.mMessage.toStdString();
        EXPECT_TRUE(result.mStopped);
        EXPECT_EQ(result.mPagesWritten, 2);
        EXPECT_TRUE(view.GroupsUntouched());
        if (type == MImageExport::kPngFileType)
            EXPECT_EQ(Entries(target), (QStringList{"P001.png", "P002.png"}));
        else
            EXPECT_TRUE(QFileInfo(target).size() > 0);
    }
}

TEST(ImageExportTest, SeveralPagesGoIntoAFolderOfNumberedFiles)
{
    QTemporaryDir folder;
    PagedTestView view(3);
    const QString target = folder.filePath("Test view Images");
    std::vector<std::pair<int, int>> started;
    const CImageExportResult result = SaveImage(view, 1, MImageExport::kPngFileType, target,
                                                [&started](int page, int count) {
                                                    started.emplace_back(page, count);
                                                    return true;
                                                });
    ASSERT_TRUE(result.Succeeded()) << result.mMessage.toStdString();
    EXPECT_EQ(result.mPagesWritten, 3);
    // Each page is announced once, in order, counted from 1.
    EXPECT_EQ(started, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    EXPECT_TRUE(view.GroupsUntouched());
    EXPECT_EQ(Entries(target), (QStringList{"P001.png", "P002.png", "P003.png"}));
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        // PageFileName takes the zero-based index, so page 0 reads P001.png.
        const QImage image(QDir(target).filePath(MImageExport::PageFileName(page, ".png")));
        ASSERT_EQ(image.size(), QSize(600, 400));
        // Each file shows its own page's band, moved to the origin at twice the size.
        ExpectBandOfPage(image, page, 2);
    }

    // The same pages as vector PICT files, as SVG files, and all in one PDF.
    const QString pictFolder = folder.filePath("vector");
    // Kind 2 with PNG chosen writes .pct files, one per page, each holding its page's text.
    ASSERT_TRUE(SaveImage(view, 2, MImageExport::kPngFileType, pictFolder).Succeeded());
    EXPECT_EQ(Entries(pictFolder), (QStringList{"P001.pct", "P002.pct", "P003.pct"}));
    EXPECT_TRUE(ReadFile(pictFolder + "/P003.pct").contains("Page 3"));
    const QString svgFolder = folder.filePath("svg");
    ASSERT_TRUE(SaveImage(view, 2, MImageExport::kSvgFileType, svgFolder).Succeeded());
    EXPECT_EQ(Entries(svgFolder), (QStringList{"P001.svg", "P002.svg", "P003.svg"}));
    EXPECT_TRUE(ReadFile(svgFolder + "/P002.svg").contains("Page 2"));
    const QString pdf = folder.filePath("map.pdf");
    ASSERT_TRUE(SaveImage(view, 2, MImageExport::kPdfFileType, pdf).Succeeded());
    // Counting "/Type /Page" followed by a newline or a space skips "/Type /Pages", so only the
    // three page objects are counted.
    EXPECT_EQ(ReadFile(pdf).count("/Type /Page\n") + ReadFile(pdf).count("/Type /Page "), 3);
    EXPECT_TRUE(view.GroupsUntouched());
}

TEST(ImageExportTest, ExistingFoldersAreReusedOnlyWhenTheyHoldEarlierPages)
{
    QTemporaryDir folder;
    PagedTestView view(2);

    // Empty: used as it is.
    const QString empty = folder.filePath("empty");
    // An empty existing folder is used as it is.
    QDir().mkdir(empty);
    ASSERT_TRUE(SaveImage(view, 0, MImageExport::kPictFileType, empty).Succeeded());
    EXPECT_EQ(Entries(empty), (QStringList{"P001.pct", "P002.pct"}));

    // Earlier pages: replaced, and those of a longer earlier export removed.
    const QString earlier = folder.filePath("earlier");
    QDir().mkdir(earlier);
    // A folder holding only page-named files is reused whatever their extensions. Pages beyond the
    // new count, such as P003.png and P004.pct, are removed.
    for (const char* name : {"P001.png", "P002.png", "P003.png", "P004.pct"})
        WriteFile(earlier + '/' + name, "old");
    ASSERT_TRUE(SaveImage(view, 0, MImageExport::kPngFileType, earlier).Succeeded());
    EXPECT_EQ(Entries(earlier), (QStringList{"P001.png", "P002.png"}));
    // P002.png must now be a real image, not the old text.
    EXPECT_FALSE(QImage(earlier + "/P002.png").isNull());

    // Anything else: nothing is written and nothing deleted.
    const QString mine = folder.filePath("mine");
    QDir().mkdir(mine);
    WriteFile(mine + "/P001.png", "old");
    WriteFile(mine + "/notes.txt", "keep me");
    // One non-page file such as notes.txt makes the whole folder refused before anything is
    // written. mFailedPage is -1 because no page was at fault, and the message names the folder.
    const CImageExportResult refused = SaveImage(view, 0, MImageExport::kPngFileType, mine);
    EXPECT_FALSE(refused.Succeeded());
    EXPECT_TRUE(refused.mMessage.contains(mine)) << refused.mMessage.toStdString();
    EXPECT_EQ(refused.mFailedPage, -1);
    EXPECT_EQ(Entries(mine), (QStringList{"P001.png", "notes.txt"}));
    EXPECT_EQ(ReadFile(mine + "/P001.png"), QByteArray("old"));
    EXPECT_EQ(ReadFile(mine + "/notes.txt"), QByteArray("keep me"));
}

TEST(ImageExportTest, AFileOfTheFolderNameIsReplacedOnceThePagesAreWritten)
{
    QTemporaryDir folder;
    PagedTestView view(2);
    const QString target = folder.filePath("Test view Images");
    // A plain file stands where the folder must go. It is replaced by the folder, and nothing else
    // may remain beside it.
    WriteFile(target, "a file in the way");
    const CImageExportResult result = SaveImage(view, 0, MImageExport::kPngFileType, target);
    ASSERT_TRUE(result.Succeeded()) << result.mMessage.toStdString();
    EXPECT_TRUE(QFileInfo(target).isDir());
    EXPECT_EQ(Entries(target), (QStringList{"P001.png", "P002.png"}));
    // No temporary or set-aside item is left beside it.
    EXPECT_EQ(Entries(folder.path()), QStringList{"Test view Images"});
}

TEST(ImageExportTest, AFailedPageStopsTheExportAndRestoresTheGroups)
{
    // Bitmap pages are written while the next one is drawn: a failure shows
    // one page late, and must still be reported for its own page, also when
    // it is the last page.
    const struct {
        const char* name;
        int pages;
        QString fileType;
        QString blocked;
        QStringList left;
    } cases[] = {
        {"png, page 2 of 3", 3, MImageExport::kPngFileType, "P002.png", {"P001.png", "P002.png"}},
        {"pict, last page", 2, MImageExport::kPictFileType, "P002.pct", {"P001.pct", "P002.pct"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        PagedTestView view(c.pages);
        const QString target = folder.filePath("pages");
        // The blocking item is a folder, so it stays in the listing; page 3's file never appears.
        QDir().mkdir(target);
        // A folder where page 2's file must go: it cannot be written, and must survive.
        QDir().mkdir(target + "/" + c.blocked);
        WriteFile(target + "/" + c.blocked + "/inside.txt", "keep me");
        const CImageExportResult result = SaveImage(view, 0, c.fileType, target);
        EXPECT_FALSE(result.Succeeded());
        // mFailedPage is zero-based, so 1 means page 2, and only page 1 counts as written.
        EXPECT_EQ(result.mFailedPage, 1);
        EXPECT_EQ(result.mPagesWritten, 1);
        EXPECT_TRUE(result.mMessage.contains(c.blocked)) << result.mMessage.toStdString();
        EXPECT_TRUE(view.GroupsUntouched());
        // Page 1 stays, page 3 was not written.
        EXPECT_EQ(Entries(target), c.left);
        EXPECT_EQ(ReadFile(target + "/" + c.blocked + "/inside.txt"), QByteArray("keep me"));
    }
}

TEST(ImageExportTest, UnusableTargetsAndViewsGiveMessages)
{
    QTemporaryDir folder;
    PagedTestView onePage(1);
    QDir().mkdir(folder.filePath("a folder"));
    struct Case { const char* name; CViewConfig* view; int kind; QString target; int failedPage; };
    PagedTestView noPages(0);
    // A missing parent folder fails at page 0, the first page written. A one-page export onto a
    // folder, an unknown kind and a view with no pages fail before any page, with -1.
    const Case cases[] = {
        {"file in a missing folder", &onePage, 0, folder.filePath("missing/map.png"), 0},
        {"pdf in a missing folder", &onePage, 2, folder.filePath("missing/map.pdf"), 0},
        {"one page onto a folder", &onePage, 0, folder.filePath("a folder"), -1},
        {"unknown kind", &onePage, 3, folder.filePath("map.png"), -1},
        {"no pages", &noPages, 0, folder.filePath("map.png"), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The type follows the target's extension, so the PDF case exercises the single-file PDF
        // path.
        const QString fileType = c.target.endsWith(".pdf") ? MImageExport::kPdfFileType : MImageExport::kPngFileType;
        const CImageExportResult result = SaveImage(*c.view, c.kind, fileType, c.target);
        EXPECT_FALSE(result.Succeeded());
        EXPECT_EQ(result.mFailedPage, c.failedPage);
        EXPECT_EQ(result.mPagesWritten, 0);
    }
    EXPECT_TRUE(onePage.GroupsUntouched());
    // The failures must leave nothing behind: no "missing" folder, and "a folder" still empty.
    EXPECT_EQ(Entries(folder.path()), QStringList{"a folder"});
    EXPECT_TRUE(Entries(folder.filePath("a folder")).isEmpty());
}

TEST(ImageExportTest, PageFileNamesAreRecognised)
{
    // A page name is 'P', at least three digits and a known extension of any case ("P010.PNG"). A
    // lower-case 'p', two digits, an unknown or extra suffix, or no extension are all rejected.
    for (const char* name : {"P001.png", "P002.pct", "P1000.svg", "P010.PNG", "P003.pdf"})
        EXPECT_TRUE(CImagePageFolder::IsPageFileName(name)) << name;
    for (const char* name : {"P01.png", "p001.png", "P001.txt", "P001.png.bak", "notes.txt", ".hidden", "P001"})
        EXPECT_FALSE(CImagePageFolder::IsPageFileName(name)) << name;
}

}  // namespace
