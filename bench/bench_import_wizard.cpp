// The import wizard on a generated 1M-row, five-column marker file (about
// 40 MB): Next from page 1 to the shown preview on page 2, Next to page 3,
// and Finish (the file entering the project), each timed on its own. The
// counters give the whole program's resident memory while the preview shows,
// next to what loading the file alone adds (the table's own size).
//
// Targets: page 2 under 1.5 s, page 3 under 0.2 s, Finish under 0.5 s, memory
// while the preview shows under 3 times the table's own.

#include "app/CQtDialogServices.h"
#include "bench/BenchSupport.h"
#include "core/CFileData.h"
#include "dialogs/AKeyPushButton.h"
#include "dialogs/ImportFieldsPage.h"
#include "dialogs/ImportFileDlg.h"
#include "dialogs/ImportPreviewPage.h"
#include "project/CProject.h"
#include "storage/CPreferences.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int kRows = 1000000;

// Paints the wizard as the screen would, so the preview is really drawn.
void Paint(QWidget& window)
{
    QApplication::processEvents();
    window.grab();
}

void BM_ImportWizardPages(benchmark::State& state)
{
    const QString path = BenchSupport::GeneratedMarkerFile(kRows, 2000);
    CQtDialogServices services;
    CPreferences preferences(QString(), QString(), CPreferences::Storage::MemoryOnly);
    double page2 = 0;
    double page3 = 0;
    double finish = 0;
    double residentPreview = 0;
    // The table's own size: what loading the file alone adds.
    double tableOwn = 0;
    {
        const double before = BenchSupport::ResidentMegabytes();
        std::unique_ptr<CFileData> alone = BenchSupport::LoadMarkerFile(path);
        tableOwn = BenchSupport::ResidentMegabytes() - before;
    }
    for (auto _ : state) {
        CProject project;
        ImportFileDlg wizard(services, preferences);
        wizard.show();
        Paint(wizard);

        QElapsedTimer timer;
        timer.start();
        wizard.StartWithFile(path);
        Paint(wizard);
        page2 = timer.nsecsElapsed() / 1e9;
        if (wizard.CurrentPage() != 1)
            state.SkipWithError("the file did not load");
        residentPreview = std::max(residentPreview, BenchSupport::ResidentMegabytes());

        timer.restart();
        wizard.NextButton()->click();
        Paint(wizard);
        page3 = timer.nsecsElapsed() / 1e9;

        for (int role = 0; role < 3; ++role) {
            wizard.FieldsPage()->DataListBox->setCurrentRow(role);
            wizard.FieldsPage()->Rows[size_t(role)].SetButton->click();
        }
        timer.restart();
        wizard.FinishButton()->click();
        project.AddImportedFile(wizard.TakeData());
        finish = timer.nsecsElapsed() / 1e9;
    }
    state.counters["page2_s"] = page2;
    state.counters["page3_s"] = page3;
    state.counters["finish_s"] = finish;
    state.counters["table_MB"] = tableOwn;
    state.counters["rss_preview_MB"] = residentPreview;
    state.counters["rss_per_table"] = residentPreview / tableOwn;
}
BENCHMARK(BM_ImportWizardPages)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    return BenchSupport::RunOffscreenWith<QApplication>(argc, argv);
}
