// Saving and printing the linear map of a million markers that the export
// benchmark saves (50,000 bp a row, names on), cut into twenty pages, from its view window as the user does:
// PNG pages through the format sheet and the save dialog, with the progress
// window; the same pages written by the export alone, to see what the window
// and its progress cost; and the pages printed to a PDF file.
// Targets: under 100 ms a PNG page, under 200 ms a printed page, the
// progress window under 2 % of the export.

#include "app/App.h"
#include "app/CQtDialogServices.h"
#include "app/DrawView.h"
#include "bench/BenchMaps.h"
#include "bench/BenchSupport.h"
#include "dialogs/AKeyPushButton.h"
#include "dialogs/AKeyRadioButton.h"
#include "dialogs/SaveImageDlg.h"
#include "export/MImageExport.h"

#include <QApplication>
#include <QComboBox>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPages = 20;

// The program's own dialogs, but for the prompts, which answer at once: a
// low-resolution PNG, the given file, and printing to a PDF file.
class AnsweringServices : public CQtDialogServices
{
public:
    QString target;

    std::optional<FileChoice> ChooseFileToSave(QWidget*, const FileRequest& request) override
    {
        return FileChoice{target, request.fileTypes.constFirst()};
    }
    bool RunPrintDialog(QWidget*, QPrinter& printer) override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(target);
        return true;
    }
    Answer ShowMessage(QWidget*, const Message& message) override
    {
        qFatal("unexpected message: %s", qPrintable(message.text));
    }
    void RunModal(QWidget& window) override
    {
        auto& sheet = static_cast<SaveImageDlg&>(window);
        sheet.LowResRBtn()->click();
        sheet.FileTypePopup()->setCurrentIndex(1);
        sheet.OKBtn()->click();
    }
};

struct Window
{
    AnsweringServices services;
    std::unique_ptr<App> app;
    std::unique_ptr<CLinearViewConfig> view;
    DrawView* window = nullptr;
    // Where the window's file dialog says to write.
    QTemporaryDir dir;

    explicit Window(const char* target)
    {
        services.target = dir.filePath(QString::fromLatin1(target));
        App::Options options;
        options.preferencesStorage = CPreferences::Storage::MemoryOnly;
        app = std::make_unique<App>(services, options);
        view = BenchMaps::MakePagedLinearView(BenchMaps::kMarkers, 50000, kPages);
        window = new DrawView(*app, services);
        view->SetView(window);
        window->SetConfig(view.get());
        window->show();
    }
    ~Window() { delete window; }
};

void PerPage(benchmark::State& state, int pages)
{
    state.counters["pages"] = pages;
    // Seconds a page: pages written over the time they took.
    state.counters["s_per_page"] = benchmark::Counter(double(pages) * double(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_WindowSavesPngPages(benchmark::State& state)
{
    Window w("pages");
    for (auto _ : state)
        w.window->SaveImage();
    PerPage(state, w.view->PageCount());
}
BENCHMARK(BM_WindowSavesPngPages)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void BM_ExportAloneSavesPngPages(benchmark::State& state)
{
    Window w("pages");
    for (auto _ : state) {
        if (!MImageExport::SaveImage(*w.view, MImageExport::kLowResolutionBitmap, MImageExport::kPngFileType,
                                     w.services.target)
                 .Succeeded())
            state.SkipWithError("export failed");
    }
    PerPage(state, w.view->PageCount());
}
BENCHMARK(BM_ExportAloneSavesPngPages)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void BM_WindowPrintsToPdf(benchmark::State& state)
{
    Window w("printed.pdf");
    for (auto _ : state)
        w.window->Print();
    PerPage(state, w.view->PageCount());
}
BENCHMARK(BM_WindowPrintsToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace

int main(int argc, char** argv)
{
    return BenchSupport::RunOffscreenWith<QApplication>(argc, argv);
}
