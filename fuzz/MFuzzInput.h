#pragma once

// Turns a fuzzer's input into a file the restore or import code reads. For
// the restore targets the input is the content of a block file frame;
// wrapping it in a frame with a matching digest lets the fuzzer reach the
// block readers (a mutated digest would stop every input at the frame). For
// the import target it is the marker text file itself. Shared by the fuzz
// targets and the corpus replay test, so both feed the code the same way.

#include "core/CFileData.h"
#include "core/MImportRules.h"
#include "linear/CLinearViewConfig.h"
#include "linear/MLinearViewRules.h"
#include "project/CProject.h"
#include "project/MNewView.h"
#include "project/MProjectFile.h"
#include "storage/CBinaryFileTool.h"
#include "storage/CBinaryStream.h"
#include "storage/CPreferences.h"
#include "views/CCircleViewConfig.h"
#include "views/CMarkerData.h"
#include "views/CSceneRenderer.h"
#include "views/CViewConfig.h"
#include "views/MCircleViewRules.h"
#include "views/MViewRules.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace MFuzzInput {

// Starts the application the map-drawing targets run in, offscreen: views
// measure their text when they are built or read back, which needs a font
// system. Called once, from a target's LLVMFuzzerInitialize.
inline void StartOffscreenApplication(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
}

inline QByteArray Framed(const QByteArray& content, const QString& tag, bool littleEndian)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    {
        CBinaryStream io(&buffer);
        io.SetLittleEndian(littleEndian);
        CBinaryFileTool tool(io, CBinaryFileTool::WriteMode);
        tool.BeginFile(tag);
        io.WriteBytes(content);
        tool.EndFile();
    }
    return buffer.data();
}

// Builds, pages and renders each view as a window and an export would, into
// a small image: settings read from a file must not crash, hang or exhaust
// memory there either. Only the first few pages are drawn, to stay quick.
inline void DrawViews(CProject& project)
{
    constexpr int kPagesDrawn = 3;
    constexpr int kImageSide = 64;
    QImage image(kImageSide, kImageSide, QImage::Format_ARGB32_Premultiplied);
    // A linear map costs in proportion to its rows and the markers running
    // through them (the absurd-settings script measures large ones); here
    // only maps quick enough to build many times a second are built.
    constexpr double kMostRowPieces = 200000;
    for (int i = 0; i < project.ViewCount(); ++i) {
        CViewConfig& view = *project.View(i);
        view.SettingsProblem();
        if (const auto* linear = dynamic_cast<const CLinearViewConfig*>(&view)) {
            std::vector<CMarkerData> markers;
            view.PickUpMarkerData(markers);
            const double rows = (double(linear->EndLocate()) - double(linear->StartLocate()))
                / double(std::max(linear->Scale(), 1));
            if (rows * double(markers.size() + 1) > kMostRowPieces)
                continue;
        }
        view.MakeViewImage();
        for (int page = 0; page < std::min(view.PageCount(), kPagesDrawn); ++page) {
            const Group2DRef group = view.GetImage(page);
            const double side = std::max({1.0, double(view.PageWidth()), double(view.PageHeight())});
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.scale(kImageSide / side, kImageSide / side);
            CSceneRenderer::DrawObject(painter, *group, -view.PageLeft(page), -view.PageTop(page));
        }
        // The window draws the picture's top-left corner.
        image.fill(Qt::white);
        QPainter painter(&image);
        view.DrawImage(painter, 0, 0);
    }
}

// Restores a project from a frame around content; the restore message.
inline QString RestoreProject(const QByteArray& content)
{
    QByteArray file = Framed(content, QString::fromLatin1(MProjectFile::kFileTag), true);
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    std::unique_ptr<CProject> project;
    const QString message = MProjectFile::RestoreFrom(buffer, project);
    if (message.isEmpty() && project) {
        // Walk what was read, as the windows would.
        for (int i = 0; i < project->FileCount(); ++i)
            project->File(i)->MaximumLocate();
        project->NextFileNumber();
        DrawViews(*project);
    }
    return message;
}

// The classes a fuzzed view shows at most: enough for every ring and pin row.
inline constexpr int kClassesShown = 7;

// A circular and a linear view of the file's first classes, as the wizards
// make them; a view whose options the wizard would refuse is left out.
inline void AddViewsOf(CProject& project, CFileData& file)
{
    const int classes = std::min(file.ClassCount(), kClassesShown);
    if (classes == 0)
        return;
    std::unique_ptr<CCircleViewConfig> circle = MNewView::NewCircleView(project);
    int32_t lengthField = MViewRules::GenomeLengthField(*circle);
    for (int i = 0; i < classes; ++i) {
        circle->Add(&file, file.ClassName(i), file.ClassName(i), i, RgbColor(0x203040 * (i + 1)) & 0xFFFFFF);
        lengthField = MViewRules::GenomeLengthFieldAfterAdd(lengthField, *circle);
    }
    MCircleViewRules::OptionsInput circleInput = MCircleViewRules::InputFromView(*circle);
    circleInput.mGenomeLength = QString::number(lengthField);
    if (MCircleViewRules::StoreOptions(*circle, circleInput).Passed())
        project.AddView(std::move(circle));

    std::unique_ptr<CLinearViewConfig> linear = MNewView::NewLinearView(project);
    lengthField = MViewRules::GenomeLengthField(*linear);
    for (int i = 0; i < classes; ++i) {
        // Upper bars, then Bottom rectangles, ovals and arrows in turn.
        const bool upper = i % 4 == 0;
        const int placement = upper ? CLinearViewConfig::kUpper : CLinearViewConfig::kBottom;
        const int type = upper ? CLinearViewConfig::kRectangle : i % 4 - 1;
        linear->Add(&file, file.ClassName(i), file.ClassName(i), placement, type, RgbColor(0x402010 * (i + 1)) & 0xFFFFFF);
        lengthField = MViewRules::GenomeLengthFieldAfterAdd(lengthField, *linear);
    }
    MLinearViewRules::OptionsInput linearInput = MLinearViewRules::InputFromView(*linear);
    linearInput.mGenomeLength = QString::number(lengthField);
    if (MLinearViewRules::StoreOptions(*linear, linearInput).Passed())
        project.AddView(std::move(linear));
}

// Imports text as a marker file the way the import wizard and the batch tool
// do, in the format detected from its content (the file is named as a plain
// text file, so the content must speak for itself). A delimited table gets
// columns 1, 2 and 3 as start, end and class, 4 and 5 as direction and name
// where the file has them, in kbp when the text's length is odd; an
// annotation file keeps the roles it comes with, in bp. Then
// adds a circular and a linear view of its first classes, draws them, saves
// the project, reads it back and draws that. A project saved without
// complaint that does not read back whole would lose the user's work: the
// process is aborted, for the fuzzer to keep the input. Returns the message
// that stopped the import or the save, empty when all went through; *views
// is then the number of views made.
inline QString ImportText(const QByteArray& text, int* views = nullptr)
{
    static const QTemporaryDir folder;
    const QString name = QStringLiteral("markers.txt");
    {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
            std::abort();  // the fuzzer's own scratch file
    }
    auto data = std::make_unique<CFileData>();
    if (QString message = MImportRules::LoadSource(*data, folder.path(), name); !message.isEmpty())
        return message;
    if (MImportRules::TableControlsApply(*data)) {
        data->SetUnit(text.size() % 2 != 0 ? CFileData::kUnitKbp : CFileData::kUnitBp);
        for (int role = 0; role < CFileData::kRoleCount && role < data->ColumnCount(); ++role) {
            if (QString message = MImportRules::AssignRole(*data, role, role); !message.isEmpty())
                return message;
        }
    }
    if (!MImportRules::RequiredRolesAssigned(*data))
        return QStringLiteral("too few columns");
    if (QString message = MImportRules::CheckFinish(*data); !message.isEmpty())
        return message;

    CProject project;
    const int index = project.AddImportedFile(std::move(data));
    AddViewsOf(project, *project.File(index));
    DrawViews(project);

    QBuffer saved;
    saved.open(QIODevice::ReadWrite);
    if (QString message = MProjectFile::SaveTo(project, saved); !message.isEmpty())
        return message;  // refused as a whole: nothing was claimed
    saved.seek(0);
    std::unique_ptr<CProject> restored;
    if (!MProjectFile::RestoreFrom(saved, restored).isEmpty() || !restored || restored->FileCount() != 1
        || restored->ViewCount() != project.ViewCount()
        || restored->File(0)->RowCount() != project.File(0)->RowCount()
        || restored->File(0)->ColumnCount() != project.File(0)->ColumnCount()
        || restored->File(0)->SourceFormat() != project.File(0)->SourceFormat())
        std::abort();
    DrawViews(*restored);
    if (views != nullptr)
        *views = restored->ViewCount();
    return QString();
}

// Restores preferences from a frame around content; the number of entries.
inline int RestorePreferences(const QByteArray& content)
{
    QByteArray file = Framed(content, QString::fromLatin1(CPreferences::kFrameTag), false);
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    CPreferences preferences(QString(), QString(), CPreferences::Storage::MemoryOnly);
    preferences.RestoreFrom(buffer);
    return preferences.Count();
}

}  // namespace MFuzzInput
