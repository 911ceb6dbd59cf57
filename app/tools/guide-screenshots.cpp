// Draws the pictures of the user guide from the real windows, offscreen, with
// the bundled demo project: scripts/guide-screenshots.sh runs it.
//
// usage: guide-screenshots DEMO.kyql OUTPUT_FOLDER

#include "app/AboutDialog.h"
#include "app/App.h"
#include "app/CQtDialogServices.h"
#include "app/ProjectWdw.h"
#include "app/DrawView.h"
#include "app/MapFindBar.h"
#include "dialogs/AKeyPushButton.h"
#include "dialogs/AKeyRadioButton.h"
#include "dialogs/ConfigCircleDlg.h"
#include "dialogs/ConfigLinearDlg.h"
#include "dialogs/SaveImageDlg.h"
#include "linear/CLinearViewConfig.h"
#include "project/CProject.h"
#include "dialogs/ImportFieldsPage.h"
#include "dialogs/ImportFileDlg.h"
#include "dialogs/ImportFilePage.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

#include <cstdio>

namespace {

// Shows the window and runs pending events so layout and painting settle before grab() renders it,
// and the name's suffix picks the image format. Each saved path goes to stdout. A failed write is
// reported on stderr and returns false, so main carries on and only the exit code changes.
bool Save(QWidget& window, const QString& folder, const char* name)
{
    window.show();
    QApplication::processEvents();
    const QString path = QDir(folder).filePath(QString::fromLatin1(name));
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "guide-screenshots: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    // This must be set before QApplication is built, because the platform plugin is chosen at
    // construction; no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    // Exit code 2 marks wrong usage and 1 a failure.
    if (argc != 3) {
        std::fprintf(stderr, "usage: guide-screenshots DEMO.kyql OUTPUT_FOLDER\n");
        return 2;
    }
    const QString demo = QString::fromLocal8Bit(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(folder);

    CQtDialogServices services;
    App::Options options;
    options.preferencesStorage = CPreferences::Storage::MemoryOnly;
    App app(services, options);
    app.Initialize();
    bool ok = true;

    ProjectWdw* project = app.NewDocument();
    // A demo that cannot be restored ends the run with 1 before any picture is saved.
    if (!project->Restore(demo))
        return 1;
    // Selecting the first view makes the picture show a selected row; the demo needs at least one
    // view.
    project->ViewListBox()->topLevelItem(0)->setSelected(true);
    ok &= Save(*project, folder, "project-window.png");

    AboutDialog about(services);
    ok &= Save(about, folder, "about-box.png");

    // The import wizard on the bundled gene table, page by page.
    const QString genes = QFileInfo(demo).absolutePath() + QStringLiteral("/data/klebsiella_KL34_cds.tsv");
    ImportFileDlg wizard(services, app.Preferences());
    // The first page is filled by hand so that its fields show the gene table before the wizard
    // loads it.
    wizard.FilePage()->FileNameEdit->setText(QFileInfo(genes).fileName());
    wizard.FilePage()->DirPathEdit->setText(QFileInfo(genes).absolutePath());
    ok &= Save(wizard, folder, "import-1-file.png");
    wizard.StartWithFile(genes);
    ok &= Save(wizard, folder, "import-2-preview.png");
    wizard.NextButton()->click();
    // Rows 0 to 2 of the data list are given their roles one by one through their set buttons; row
    // 3 is left current for the picture.
    for (int role = 0; role < 3; ++role) {
        wizard.FieldsPage()->DataListBox->setCurrentRow(role);
        wizard.FieldsPage()->Rows[size_t(role)].SetButton->click();
    }
    wizard.FieldsPage()->DataListBox->setCurrentRow(3);
    ok &= Save(wizard, folder, "import-3-fields.png");
    wizard.close();

    // Both view windows, and the wizards on their views (edits of clones).
    for (int index = 0; index < project->Project().ViewCount(); ++index) {
        CViewConfig* view = project->Project().View(index);
        view->Open(*project);
        // Only a DrawView window can be sized and zoomed here; any other kind ends the run with 1.
        auto* window = dynamic_cast<DrawView*>(view->View());
        if (!window)
            return 1;
        window->resize(900, 640);
        const bool linear = dynamic_cast<CLinearViewConfig*>(view) != nullptr;
        ok &= Save(*window, folder, linear ? "view-linear.png" : "view-circular.png");
        if (!linear) {
            // Looking closer: 400 %, a band found by its name and marked.
            window->SetZoom(4);
            window->Find();
            window->FindBar()->Field()->setText(QStringLiteral("q4"));
            window->FindBar()->Next();
            ok &= Save(*window, folder, "view-explore.png");
            window->FindBar()->Close();
            window->SetZoom(1);
        }

        // clone must outlive viewWizard, which is given its raw pointer; because clone is declared
        // first, it is destroyed after the wizard.
        std::unique_ptr<CViewConfig> clone = view->Clone();
        std::unique_ptr<ViewWizardDlg> viewWizard;
        if (linear)
            viewWizard = std::make_unique<ConfigLinearDlg>(services);
        else
            viewWizard = std::make_unique<ConfigCircleDlg>(services);
        viewWizard->SetProject(&project->Project());
        viewWizard->SetData(clone.get());
        ok &= Save(*viewWizard, folder, linear ? "wizard-linear-entries.png" : "wizard-circular-entries.png");
        // Next moves the wizard from its entries page to its options page.
        viewWizard->NextButton()->click();
        ok &= Save(*viewWizard, folder, linear ? "wizard-linear-options.png" : "wizard-circular-options.png");
        viewWizard->close();
    }
    SaveImageDlg sheet(services, app.Preferences());
    sheet.LowResRBtn()->setChecked(true);
    ok &= Save(sheet, folder, "save-image.png");
    sheet.close();
    project->close();
    // Any failed write makes the exit code 1, though every picture is still tried.
    return ok ? 0 : 1;
}
