/*
 * Exercises saving and printing a map view's images from its window: the Save Image sheet, the
 * save-file dialog, the files written in each format and resolution, multi-page exports into a
 * folder with progress and cancel, write failures, printing to PDF and page setup. OpenView builds
 * a window on the demo project and opens one of its views; ExpectSheet and the services' Expect
 * calls queue the answers for the dialogs that SaveImage, Print and PageSetup then show, in the
 * order they show them. PdfPageCount counts pages in a written PDF to check how many pages an
 * export or print produced.
 */
#include "AppTestSupport.h"

#include "app/DrawView.h"
#include "app/ScrollViewScrollBar.h"
#include "dialogs/AKeyPushButton.h"
#include "dialogs/AKeyRadioButton.h"
#include "dialogs/SaveImageDlg.h"
#include "linear/CLinearViewConfig.h"
#include "views/CCircleViewConfig.h"

#include <QComboBox>
#include <QDir>
#include <QPrinter>
#include <QRegularExpression>

using namespace AppTestSupport;

namespace {

// Pages of a PDF file, counted from its page objects.
int PdfPageCount(const QString& path)
{
    // Reads the whole file as Latin-1 text and counts each /Type /Page entry whose next character
    // isn't s, which leaves out the /Type /Pages tree node; -1 means the file couldn't be opened.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QString pdf = QString::fromLatin1(file.readAll());
    return int(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

class ImageExportCommands : public AppTest
{
protected:
    // A shown view window of the demo project's view.
    DrawView* OpenView(int index, int linearScale = 0)
    {
        mWindow = NewWindow();
        mWindow->SetProject(DemoProject());
        // Any linearScale above 0 goes to view 1, which the cast takes to be the linear view; a
        // larger scale spreads that map over more pages.
        if (linearScale > 0)
            static_cast<CLinearViewConfig*>(mWindow->Project().View(1))->SetScale(linearScale);
        // OpenView opens the selected row of the list, so the row is selected first; the result is
        // null if the opened view isn't a DrawView.
        mWindow->ViewListBox()->topLevelItem(index)->setSelected(true);
        mWindow->OpenView();
        return dynamic_cast<DrawView*>(mWindow->Project().View(index)->View());
    }

    // The sheet answered: the radio button of the kind, the popup row, OK;
    // checked as it opens and once the kind is chosen.
    void ExpectSheet(int kind, int popupRow, std::function<void(SaveImageDlg&)> opened = {},
                     std::function<void(SaveImageDlg&)> chosen = {})
    {
        services.ExpectModal([=](QWidget& window) {
            auto& sheet = static_cast<SaveImageDlg&>(window);
            if (opened)
                opened(sheet);
            // kind indexes these in order: 0 low resolution, 1 high resolution, 2 vector. A
            // popupRow below 0 leaves the file type popup as the sheet opened it; opened runs
            // before any change, chosen after them and before OK.
            AKeyRadioButton* buttons[] = {sheet.LowResRBtn(), sheet.HighResRBtn(), sheet.VectorRBtn()};
            buttons[kind]->click();
            if (popupRow >= 0)
                sheet.FileTypePopup()->setCurrentIndex(popupRow);
            if (chosen)
                chosen(sheet);
            sheet.OKBtn()->click();
        });
    }

    // The window made by the latest OpenView call.
    ProjectWdw* mWindow = nullptr;
};

TEST_F(ImageExportCommands, FirstSaveOffersALowResolutionPngNamedAfterTheView)
{
    DrawView* view = OpenView(0);
    ASSERT_NE(view, nullptr);
    const QImage before = view->OffScreenImage().copy();
    // Row -1 keeps the popup's PNG, the type a first save offers.
    ExpectSheet(0, -1, [](SaveImageDlg& sheet) {
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Select Image Format"));
        EXPECT_TRUE(sheet.LowResRBtn()->isChecked());
        EXPECT_EQ(sheet.FileTypePopup()->currentText(), QStringLiteral("PNG"));
        EXPECT_TRUE(sheet.FileTypePopup()->isEnabled());
    });
    const QString target = folder.filePath(QStringLiteral("bands.png"));
    services.ExpectSaveFile(target, [](const IDialogServices::FileRequest& request) {
        EXPECT_EQ(request.title, QStringLiteral("Save a Image file"));
        EXPECT_EQ(request.prompt, QStringLiteral("Enter a filename"));
        // The suggested name is the view's name with the chosen type's extension.
        EXPECT_EQ(request.suggestedName, QStringLiteral("Bands.png"));
        EXPECT_EQ(request.fileTypes, QStringList{QStringLiteral("PNG Files (*.PNG)")});
    });
    Button(*view, "SaveButton")->click();
    // Low resolution writes the page at 840 x 600 pixels.
    EXPECT_EQ(QImage(target).size(), QSize(840, 600));
    // The sheet's choices and the save folder are stored for the next save.
    EXPECT_EQ(app->Preferences().Value(QStringLiteral("SaveImage.Format")).toInt(), 0);
    EXPECT_EQ(app->Preferences().Value(QStringLiteral("SaveImage.FileType")).toString(),
              QStringLiteral("PNG Files (*.PNG)"));
    EXPECT_EQ(app->Preferences().Value(QStringLiteral("View.SaveInitDir")).toString(), folder.path());
    // The map on screen, and its group's place, are as they were.
    EXPECT_EQ(view->OffScreenImage(), before);
    EXPECT_EQ(view->Config()->Image()->Scale(), 1);
    EXPECT_EQ(view->Config()->Image()->X(), 0);

    // High resolution doubles the page.
    ExpectSheet(1, 1, [](SaveImageDlg& sheet) { EXPECT_TRUE(sheet.LowResRBtn()->isChecked()); });
    const QString doubled = folder.filePath(QStringLiteral("bands@2x.png"));
    services.ExpectSaveFile(doubled);
    // The menu command leads to the same sheet and dialog as the button.
    view->MenuBar().Item(QStringLiteral("FileSaveImage"))->trigger();
    EXPECT_EQ(QImage(doubled).size(), QSize(1680, 1200));
}

TEST_F(ImageExportCommands, AStoredFormatOutOfRangeOpensWithLowResolution)
{
    // Format 5 lies outside the three kinds and the file type is none the sheet knows, so both
    // fall back: kind 0 and PICT Files with .pct.
    app->Preferences().SetValue(QStringLiteral("SaveImage.Format"), 5);
    app->Preferences().SetValue(QStringLiteral("SaveImage.FileType"), QStringLiteral("something else"));
    SaveImageDlg sheet(services, app->Preferences());
    EXPECT_EQ(sheet.Format(), 0);
    EXPECT_EQ(sheet.FileType(), QStringLiteral("PICT Files"));
    EXPECT_EQ(sheet.FileExt(), QStringLiteral(".pct"));
    // Cancelled, nothing is stored.
    services.ExpectModal([](QWidget& window) { static_cast<SaveImageDlg&>(window).CancelBtn()->click(); });
    EXPECT_FALSE(sheet.OpenDialog(nullptr));
    EXPECT_EQ(app->Preferences().Value(QStringLiteral("SaveImage.Format")).toInt(), 5);
}

TEST_F(ImageExportCommands, VectorImagesArePictSvgOrPdfAfterTheDialogsFileType)
{
    DrawView* view = OpenView(0);
    ASSERT_NE(view, nullptr);
    // Each case is the type chosen in the save dialog, the name typed and the file expected on
    // disk: a bare name gets the type's extension, bands.svg keeps its own.
    const struct {
        const char* type;
        const char* name;
        const char* written;
    } cases[] = {
        {"PICT Files", "bands", "bands.pct"},
        {"SVG Files (*.svg)", "bands.svg", "bands.svg"},
        {"PDF Files (*.pdf)", "bands", "bands.pdf"},
    };
    // The save dialog preselects the vector type chosen last; PICT Files before any vector save.
    QString remembered = QStringLiteral("PICT Files");
    for (const auto& c : cases) {
        // A vector image takes no bitmap type, whatever the popup shows.
        ExpectSheet(2, 1, {}, [](SaveImageDlg& sheet) { EXPECT_FALSE(sheet.FileTypePopup()->isEnabled()); });
        // The third argument is the file type the scripted dialog reports as chosen.
        services.ExpectSaveFile(
            folder.filePath(QString::fromLatin1(c.name)),
            [remembered](const IDialogServices::FileRequest& request) {
                EXPECT_EQ(request.fileTypes, (QStringList{QStringLiteral("PICT Files"), QStringLiteral("SVG Files (*.svg)"),
                                                          QStringLiteral("PDF Files (*.pdf)")}));
                EXPECT_EQ(request.selectedFileType, remembered);
            },
            QString::fromLatin1(c.type));
        view->SaveImage();
        EXPECT_TRUE(QFileInfo::exists(folder.filePath(QString::fromLatin1(c.written)))) << c.type;
        remembered = QString::fromLatin1(c.type);
    }
    QFile svg(folder.filePath(QStringLiteral("bands.svg")));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QByteArray text = svg.readAll();
    // Text stays text, to be edited in a drawing program.
    EXPECT_TRUE(text.contains("<text")) << "the title and legend are text";
    EXPECT_TRUE(text.contains("Giemsa") || text.contains("Bands"));
    // The single-page view gives a one-page PDF.
    EXPECT_EQ(PdfPageCount(folder.filePath(QStringLiteral("bands.pdf"))), 1);
}

TEST_F(ImageExportCommands, SeveralPagesGoIntoAFolderThatReplacesAnEarlierExport)
{
    DrawView* view = OpenView(1, 200);
    ASSERT_NE(view, nullptr);
    const int pages = view->Config()->PageCount();
    ASSERT_GE(pages, 3);
    const QString target = folder.filePath(QStringLiteral("Capsule locus Images"));
    ASSERT_TRUE(QDir().mkpath(target));
    // A leftover page file from an earlier export; the new export replaces the folder's contents,
    // so it is gone afterwards.
    QFile earlier(QDir(target).filePath(QStringLiteral("P099.png")));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.close();

    ExpectSheet(0, 1);
    services.ExpectSaveFile(target, [](const IDialogServices::FileRequest& request) {
        EXPECT_EQ(request.suggestedName, QStringLiteral("Capsule locus Images"));
        EXPECT_EQ(request.fileTypes, QStringList{QStringLiteral("Images Folder")});
    });
    view->SaveImage();
    QStringList expected;
    // Pages are named P001.png upwards with three zero-padded digits; with the leftover P099.png
    // gone the sorted listing is exactly these.
    for (int page = 1; page <= pages; ++page)
        expected += QStringLiteral("P%1.png").arg(page, 3, 10, QChar('0'));
    EXPECT_EQ(QDir(target).entryList(QDir::Files, QDir::Name), expected);
    // A progress window followed the pages.
    EXPECT_EQ(services.ProgressSteps().size(), pages);
    // The same number fills both placeholders, so with five pages the last step reads page 5 of 5.
    EXPECT_EQ(services.ProgressSteps().constLast().second, QStringLiteral("page %1 of %1").arg(pages));

    // A vector PDF holds every page in one file.
    ExpectSheet(2, -1);
    services.ExpectSaveFile(folder.filePath(QStringLiteral("locus.pdf")), {}, QStringLiteral("PDF Files (*.pdf)"));
    view->SaveImage();
    // Unlike the bitmap export, the vector PDF goes into one file named in the dialog.
    EXPECT_EQ(PdfPageCount(folder.filePath(QStringLiteral("locus.pdf"))), pages);
}

TEST_F(ImageExportCommands, CancelStopsAfterThePageBeingWrittenAndSaysSo)
{
    DrawView* view = OpenView(1, 200);
    ASSERT_NE(view, nullptr);
    const int pages = view->Config()->PageCount();
    ASSERT_GE(pages, 3);
    // Cancel pressed while page 2 is written: that page is finished, no more.
    services.CancelProgressAt(2);
    ExpectSheet(0, 1);
    const QString target = folder.filePath(QStringLiteral("stopped"));
    services.ExpectSaveFile(target);
    services.ExpectMessage(IDialogServices::Answer::Action, [pages](const IDialogServices::Message& message) {
        EXPECT_EQ(message.text, QStringLiteral("Saving the images was stopped."));
        EXPECT_EQ(message.explanation, QStringLiteral("2 of %1 page(s) were written and are kept.").arg(pages));
    });
    view->SaveImage();
    EXPECT_EQ(QDir(target).entryList(QDir::Files, QDir::Name), (QStringList{"P001.png", "P002.png"}));
}

TEST_F(ImageExportCommands, AFailedWriteIsReportedAfterABeepNamingTheFile)
{
    DrawView* view = OpenView(0);
    ASSERT_NE(view, nullptr);
    const QString occupied = folder.filePath(QStringLiteral("taken.png"));
    // A folder named taken.png already stands at the file's path, so writing the image there
    // fails.
    ASSERT_TRUE(QDir().mkpath(occupied));
    ExpectSheet(0, 1);
    services.ExpectSaveFile(occupied);
    services.ExpectMessage(IDialogServices::Answer::Action, [&](const IDialogServices::Message& message) {
        EXPECT_TRUE(message.text.contains(QStringLiteral("taken.png"))) << message.text.toStdString();
    });
    // Read before the save, so exactly one beep goes with the error message.
    const int beeps = services.BeepCount();
    view->SaveImage();
    EXPECT_EQ(services.BeepCount(), beeps + 1);
}

TEST_F(ImageExportCommands, PrintingToAPdfFilePrintsTheChosenPages)
{
    // At scale 100 the linear map spans at least five pages, enough for ranges inside it and past
    // its end.
    DrawView* view = OpenView(1, 100);
    ASSERT_NE(view, nullptr);
    const int pages = view->Config()->PageCount();
    ASSERT_GE(pages, 5);
    const QImage before = view->OffScreenImage().copy();
    const struct {
        int from;
        int to;
        int printed;
    } cases[] = {{2, 3, 2}, {pages - 1, pages + 10, 2}, {0, 0, pages}};
    for (const auto& c : cases) {
        const QString pdf = folder.filePath(QStringLiteral("print-%1-%2.pdf").arg(c.from).arg(c.to));
        services.ExpectPrintDialog([&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            if (c.from > 0) {
                printer.setPrintRange(QPrinter::PageRange);
                printer.setFromTo(c.from, c.to);
            }
            return true;
        });
        view->MenuBar().Item(QStringLiteral("FilePrint"))->trigger();
        EXPECT_EQ(PdfPageCount(pdf), c.printed) << c.from << ".." << c.to;
    }
    // Printing leaves the window's bitmap as it was.
    EXPECT_EQ(view->OffScreenImage(), before);
    // Cancelled: nothing printed, nothing asked.
    services.ExpectPrintDialog([](QPrinter&) { return false; });
    view->Print();
}

TEST_F(ImageExportCommands, PageSetupIsRememberedForTheKindOfMap)
{
    DrawView* view = OpenView(0);
    ASSERT_NE(view, nullptr);
    CPreferences& preferences = app->Preferences();
    // Confirmed without a change: nothing is stored, nothing re-paged.
    services.ExpectPageSetup([](QPrinter&) { return true; });
    view->MenuBar().Item(QStringLiteral("FilePrintSetup"))->trigger();
    EXPECT_FALSE(preferences.HasKey(QStringLiteral("ViewPrinterSettingCircle")));
    EXPECT_FALSE(preferences.HasKey(QStringLiteral("ViewPrinterSetting")));

    // A landscape change stores the view's printer setting under both keys and gives it a page
    // width.
    services.ExpectPageSetup([](QPrinter& printer) {
        printer.setPageOrientation(QPageLayout::Landscape);
        return true;
    });
    view->PageSetup();
    const QByteArray landscape = view->Config()->PrinterSetting();
    EXPECT_EQ(preferences.BinaryString(QStringLiteral("ViewPrinterSettingCircle")), landscape);
    EXPECT_EQ(preferences.BinaryString(QStringLiteral("ViewPrinterSetting")), landscape);
    EXPECT_GT(view->Config()->PageWidth(), 0);

    // A new circular view starts with them; a new linear view takes the
    // shared ones while it has none of its own.
    CCircleViewConfig circle;
    EXPECT_EQ(circle.PrinterSetting(), landscape);
    CLinearViewConfig linear;
    EXPECT_EQ(linear.PrinterSetting(), landscape);
}

}  // namespace
