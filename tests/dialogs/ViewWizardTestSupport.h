#pragma once

// A project of the two bundled marker files (the second with a name column)
// and shown view wizards over it, driven as a user would.

#include "core/CFileData.h"
#include "dialogs/AKeyPushButton.h"
#include "dialogs/ViewConfigListBox.h"
#include "dialogs/ViewEntriesPage.h"
#include "dialogs/ViewWizardDlg.h"
#include "project/CProject.h"
#include "tests/project/ProjectTestSupport.h"
#include "tests/support/widgets/CFakeDialogServices.h"
#include "tests/support/widgets/MWidgetTestTools.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

class ViewWizardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        using namespace ProjectTestSupport;
        // Bands: start, end, stain; no name column.
        project.AddImportedFile(
            LoadDataFile(TestPaths::SampleData(QStringLiteral("human_hg19_chr1_bands.tsv")), {0, 1, 2, -1, -1}));
        // Genes: 19 rows up to 21,428 bp, with names.
        project.AddImportedFile(
            LoadDataFile(TestPaths::SampleData(QStringLiteral("klebsiella_KL34_cds.tsv")), {0, 1, 2, 3, 4}));
    }

    // Shows the wizard on the project and the view.
    void Start(ViewWizardDlg& wizard, CViewConfig& view, bool editMode = false)
    {
        wizard.SetProject(&project);
        wizard.SetData(&view);
        wizard.SetEditMode(editMode);
        MWidgetTestTools::ShowActive(wizard);
    }

    static void ChooseFile(ViewWizardDlg& wizard, int index) { wizard.EntriesPage()->FilePopup->setCurrentIndex(index); }
    static void ChooseClass(ViewWizardDlg& wizard, const char* name)
    {
        QComboBox* classes = wizard.EntriesPage()->ClassPopup;
        classes->setCurrentIndex(classes->findText(QString::fromLatin1(name)));
    }
    static void Add(ViewWizardDlg& wizard, int file, const char* className)
    {
        ChooseFile(wizard, file);
        ChooseClass(wizard, className);
        wizard.EntriesPage()->AddButton->click();
    }
    static void TypeInto(QLineEdit* field, const QString& text)
    {
        field->selectAll();
        QTest::keyClicks(field, text);
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
    }
    // Presses a control by its letter, typed where no text field has the focus.
    static void Type(ViewWizardDlg& wizard, char letter)
    {
        wizard.CancelButton()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), letter);
    }

    CFakeDialogServices services;
    CProject project;
};
