#pragma once

// A headless application for window tests: the fake dialog services, an
// App whose preferences live in a folder of the test's own, and project
// files made from the bundled marker files.

#include "app/App.h"
#include "app/CMenuBar.h"
#include "app/ProjectWdw.h"
#include "project/MProjectFile.h"
#include "storage/CBinaryFileTool.h"
#include "storage/CBinaryStream.h"
#include "tests/project/ProjectTestSupport.h"
#include "tests/support/widgets/CFakeDialogServices.h"
#include "tests/support/widgets/MWidgetTestTools.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace AppTestSupport {

// A project of the two bundled marker files, with a circular view of the
// first and a linear view of the second.
inline std::unique_ptr<CProject> DemoProject()
{
    using namespace ProjectTestSupport;
    auto project = std::make_unique<CProject>();
    project->AddImportedFile(LoadDataFile(TestPaths::SampleData(QStringLiteral("human_hg19_chr1_bands.tsv")),
                                          {0, 1, 2, -1, 3}));
    project->AddImportedFile(
        LoadDataFile(TestPaths::SampleData(QStringLiteral("klebsiella_KL34_cds.tsv")), {0, 1, 2, 3, 4}));
    project->AddView(MakeCircleView(project->File(0), QStringLiteral("Bands")));
    project->AddView(MakeLinearView(project->File(1), QStringLiteral("Capsule locus")));
    return project;
}

inline QString SaveProject(CProject& project, const QString& path)
{
    EXPECT_EQ(MProjectFile::Save(project, path), QString());
    return path;
}

// A project file whose frame and digest are sound around the given
// content, so that reading fails inside the content.
inline QString WriteFramedContent(const QString& path, const QByteArray& content)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
    CBinaryStream io(&file);
    io.SetLittleEndian(true);
    CBinaryFileTool tool(io, CBinaryFileTool::WriteMode);
    EXPECT_TRUE(tool.BeginFile(QString::fromLatin1(MProjectFile::kFileTag)));
    io.WriteBytes(content);
    EXPECT_GE(tool.EndFile(), 0);
    return path;
}

inline QPushButton* Button(QWidget& window, const char* objectName)
{
    auto* button = window.findChild<QPushButton*>(QString::fromLatin1(objectName));
    EXPECT_NE(button, nullptr) << objectName;
    return button;
}

inline bool ItemEnabled(ProjectWdw& window, const char* item)
{
    window.EnableMenuItems();
    QAction* action = window.MenuBar().Item(QString::fromLatin1(item));
    EXPECT_NE(action, nullptr) << item;
    return action && action->isEnabled();
}

// Drops local files on a window, as a file manager would.
inline void DropFiles(QWidget& window, const QStringList& paths)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls += QUrl::fromLocalFile(path);
    data.setUrls(urls);
    const QPoint at(window.width() / 2, window.height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
}

// Types a letter where the keyboard focus of the window is.
inline void Type(QWidget& window, char letter)
{
    QWidget* target = window.focusWidget() ? window.focusWidget() : &window;
    QTest::keyClick(target, letter);
}

class AppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        App::Options options;
        options.preferencesFolder = folder.filePath(QStringLiteral("prefs"));
        options.splashPeriod = 50;
        app = std::make_unique<App>(services, options);
        app->Initialize();
    }
    void TearDown() override { app.reset(); }

    QString DemoFile(const QString& name = QStringLiteral("demo.kyql"))
    {
        std::unique_ptr<CProject> project = DemoProject();
        return SaveProject(*project, folder.filePath(name));
    }

    // A shown project window of a new untitled project.
    ProjectWdw* NewWindow()
    {
        ProjectWdw* window = app->NewDocument();
        EXPECT_TRUE(window->isVisible());
        return window;
    }

    // A shown window holding the project (unsaved, untitled).
    ProjectWdw* WindowOf(std::unique_ptr<CProject> project)
    {
        ProjectWdw* window = NewWindow();
        window->SetProject(std::move(project));
        window->SetWindowStatus();
        return window;
    }
    ProjectWdw* DemoWindow() { return WindowOf(DemoProject()); }

    QTemporaryDir folder;
    CFakeDialogServices services;
    std::unique_ptr<App> app;
};

}  // namespace AppTestSupport
