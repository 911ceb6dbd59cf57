/*
 * Implements the "info" subcommand. Run parses the command line, opens the project named by its
 * one positional argument and passes it to Describe, which builds one JSON object with a "files"
 * array and a "views" array. DescribeFile turns each data file into its counts, role columns,
 * classes and format. DescribeView turns each view into its entries and map measures, building the
 * map first so that marker and page counts are current. That one object is either printed whole
 * with --json or read back by PrintText into lines of text, so both outputs come from the same
 * values.
 */
#include "cli/MInfoCommand.h"

#include "cli/CCommandLine.h"
#include "cli/MCli.h"
#include "cli/MCliProject.h"
#include "cli/MViewKinds.h"
#include "cli/StProgressStep.h"
#include "core/CFileData.h"
#include "core/MImportRules.h"
#include "core/MSourceFormat.h"
#include "core/MTextFile.h"
#include "project/CProject.h"
#include "views/CCircleViewConfig.h"
#include "views/CViewConfig.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace MInfoCommand {

namespace {

const QString kCommand = QStringLiteral("info");

// JSON keys of the role columns, indexed by CFileData's role number. PrintText walks this same
// array, so the text lists roles in this order too.
const char* const kRoleKeys[CFileData::kRoleCount] = {"start", "end", "class", "direction", "name"};

// Shows a 0-based column as the 1-based number users see. A negative column, meaning the file has
// no column for that role, becomes null: column 0 gives 1, and -1 gives null.
QJsonValue ColumnNumber(int column)
{
    return column < 0 ? QJsonValue(QJsonValue::Null) : QJsonValue(column + 1);
}

// File numbers follow project order and start at 1, so index 0 gives "number": 1, the number the
// view command's --entry file=N takes. "file_number" is the file's own FileNumber and is a
// separate value.
QJsonObject DescribeFile(const CProject& project, int index)
{
    const CFileData& file = *project.File(index);
    QJsonObject roles;
    for (int role = 0; role < CFileData::kRoleCount; ++role)
        roles.insert(QString::fromLatin1(kRoleKeys[role]), ColumnNumber(file.Config(role)));
    QJsonArray classes;
    for (int i = 0; i < file.ClassCount(); ++i)
        classes.append(QJsonObject{{"name", file.ClassName(i)}, {"count", file.CountSpecifiedClass(i)}});
    QJsonObject object;
    object.insert("number", index + 1);
    object.insert("file_number", file.FileNumber());
    object.insert("name", file.Name());
    object.insert("folder", file.DirPath());
    object.insert("rows", file.RowCount());
    object.insert("columns", file.ColumnCount());
    object.insert("heading", file.HasHeading());
    object.insert("format", MSourceFormat::Word(file.SourceFormat()));
    // Annotation files have no separator of their own choosing.
    if (file.UsesTableControls())
        object.insert("separator", file.SeparatorType() == MTextFile::kSeparatorComma ? "comma" : "tab");
    else
        object.insert("separator", QJsonValue(QJsonValue::Null));
    object.insert("unit", MImportRules::UnitName(file.Unit()));
    object.insert("roles", roles);
    object.insert("classes", classes);
    // Stored as a double; PrintText turns it back into a qint64 for the text line.
    object.insert("maximum_location_bp", double(file.MaximumLocate()));
    object.insert("selected", project.FileSelected(index));
    return object;
}

// Keeps only the low 24 bits of the value and writes them as six zero-padded hex digits: a value
// of 0x1234 gives "#001234", and any bits above the low 24 are dropped.
QString ColorText(RgbColor color)
{
    return QStringLiteral("#%1").arg(uint(color) & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
}

// Takes the view non-const because building its map changes it. Each entry names its file by the
// same 1-based project number as DescribeFile. An entry with no file, or with a file the project
// does not list, gets null, which PrintText shows as "?".
QJsonObject DescribeView(const CProject& project, CViewConfig& view)
{
    QJsonArray entries;
    for (int i = 0; i < view.Count(); ++i) {
        const CFileData* file = view.File(i);
        const int fileIndex = file ? project.IndexOfFile(file) : -1;
        QJsonObject entry;
        entry.insert("file", fileIndex < 0 ? QJsonValue(QJsonValue::Null) : QJsonValue(fileIndex + 1));
        entry.insert("class", view.ClassName(i));
        entry.insert("legend", view.LegendName(i));
        entry.insert("placement", MViewKinds::PlacementName(view, i));
        const QString type = MViewKinds::TypeName(view, i);
        entry.insert("type", type.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(type));
        entry.insert("color", ColorText(view.DrawColor(i)));
        entries.append(entry);
    }
    // When the settings have a problem, the map is not built: markers stay 0, "problem" is added,
    // and pages and sizes are whatever the view already holds.
    const QString problem = view.SettingsProblem();
    qint64 markerCount = 0;
    if (problem.isEmpty()) {
        // The step covers only the map building, so a build that runs past a second is reported on
        // a terminal.
        const StProgressStep step(QStringLiteral("Building the map \"%1\"").arg(view.Name()));
        // Circular views are told apart by their dynamic type; every other view takes the linear
        // path that draws the map.
        if (dynamic_cast<const CCircleViewConfig*>(&view)) {
            // A circular map is one page whatever it holds: its markers are
            // counted without drawing it.
            std::vector<CMarkerData> markers;
            view.PickUpMarkerData(markers);
            markerCount = qint64(markers.size());
        } else {
            // A linear map's pages follow from how its markers stack.
            view.MakeViewImage();
            markerCount = qint64(view.Markers().size());
        }
    }
    QJsonObject object;
    if (!problem.isEmpty())
        object.insert("problem", problem);
    object.insert("name", view.Name());
    object.insert("kind", MViewKinds::KindName(view));
    object.insert("entries", entries);
    object.insert("genome_length", view.GenomeLength());
    object.insert("markers", markerCount);
    object.insert("pages", view.PageCount());
    object.insert("width", view.ViewWidth());
    object.insert("height", view.ViewHeight());
    object.insert("page_width", view.PageWidth());
    object.insert("page_height", view.PageHeight());
    object.insert("draw_title", view.DrawTitle());
    object.insert("legend_title", view.LegendTitle());
    object.insert("draw_legend", view.DrawLegendTitle());
    // Adds the keys that belong to this view's kind to the same object, after the common ones.
    MViewKinds::AddKindOptions(view, object);
    return object;
}

// Reads everything back from the JSON object rather than the project, so the text shows exactly
// what --json would print. Absent values read as 0, false or empty.
void PrintText(const QString& path, const QJsonObject& info)
{
    MCli::Print(QStringLiteral("Project %1").arg(path));
    const QJsonArray files = info.value("files").toArray();
    MCli::Print(QStringLiteral("Files: %1").arg(files.size()));
    for (const QJsonValue& value : files) {
        const QJsonObject file = value.toObject();
        MCli::Print(QStringLiteral("  %1  %2  (%3)%4")
                        .arg(file.value("number").toInt())
                        .arg(file.value("name").toString(), file.value("folder").toString(),
                             file.value("selected").toBool() ? QString() : QStringLiteral("  not selected")));
        const QJsonValue separator = file.value("separator");
        const int format = MSourceFormat::FromWord(file.value("format").toString());
        // Only text files carry a separator, so they read as "comma-separated" or "tab-separated".
        // Annotation files, whose separator is null, show the display name of their format
        // instead.
        const QString reading = separator.isNull() ? MSourceFormat::DisplayName(format)
                                                   : separator.toString() + QStringLiteral("-separated");
        MCli::Print(QStringLiteral("     %1 rows, %2 columns, %3, %4, unit %5, largest location %6 bp")
                        .arg(file.value("rows").toInt())
                        .arg(file.value("columns").toInt())
                        .arg(reading,
                             file.value("heading").toBool() ? QStringLiteral("with heading")
                                                            : QStringLiteral("no heading"),
                             file.value("unit").toString())
                        .arg(qint64(file.value("maximum_location_bp").toDouble())));
        QStringList roles;
        const QJsonObject roleColumns = file.value("roles").toObject();
        // Roles are listed in kRoleKeys order, and roles without a column (null) are left out. The
        // numbers are already 1-based, so "start=1" means the first column.
        for (const char* key : kRoleKeys) {
            const QJsonValue column = roleColumns.value(QString::fromLatin1(key));
            if (!column.isNull())
                roles.append(QStringLiteral("%1=%2").arg(QString::fromLatin1(key)).arg(column.toInt()));
        }
        MCli::Print(QStringLiteral("     columns: ") + roles.join(QStringLiteral(", ")));
        QStringList classes;
        for (const QJsonValue& c : file.value("classes").toArray())
            classes.append(QStringLiteral("%1 (%2)").arg(c.toObject().value("name").toString())
                               .arg(c.toObject().value("count").toInt()));
        MCli::Print(QStringLiteral("     classes: ") + classes.join(QStringLiteral(", ")));
    }
    const QJsonArray views = info.value("views").toArray();
    MCli::Print(QStringLiteral("Views: %1").arg(views.size()));
    // Views are numbered from 0 (i), the number export's --view takes, unlike files, which are
    // numbered from 1.
    for (int i = 0; i < views.size(); ++i) {
        const QJsonObject view = views[i].toObject();
        MCli::Print(QStringLiteral("  %1  \"%2\"  %3, genome length %4 bp, %5 markers, map of %6 x %7 on %8 "
                                   "page(s) of %9 x %10")
                        .arg(i)
                        .arg(view.value("name").toString(), view.value("kind").toString())
                        .arg(view.value("genome_length").toInt())
                        .arg(view.value("markers").toInt())
                        .arg(view.value("width").toInt())
                        .arg(view.value("height").toInt())
                        .arg(view.value("pages").toInt())
                        .arg(view.value("page_width").toInt())
                        .arg(view.value("page_height").toInt()));
        for (const QJsonValue& value : view.value("entries").toArray()) {
            const QJsonObject entry = value.toObject();
            const QJsonValue file = entry.value("file");
            const QString type = entry.value("type").toString();
            MCli::Print(QStringLiteral("     file %1  class \"%2\"  legend \"%3\"  %4%5  %6")
                            .arg(file.isNull() ? QStringLiteral("?") : QString::number(file.toInt()),
                                 entry.value("class").toString(), entry.value("legend").toString(),
                                 entry.value("placement").toString(),
                                 type.isEmpty() ? QString() : QLatin1Char(' ') + type,
                                 entry.value("color").toString()));
        }
    }
}

}  // namespace

QString Help()
{
    return QStringLiteral(
        "usage: karyoquill-cli info PROJECT [--json]\n"
        "\n"
        "Lists the data files and views of PROJECT. Files are numbered from 1 in\n"
        "project order (the number --entry file=N of the view command takes); views\n"
        "are numbered from 0 (the number --view of the export command takes).\n"
        "\n"
        "  --json   print one JSON object: {\"files\":[...],\"views\":[...]}; each file\n"
        "           gives its \"format\": text, gff3, gtf, bed, genbank or embl (its\n"
        "           \"separator\", tab or comma, is null for all but text)\n"
        "  --help   show this help\n");
}

// Files first, then views, each in project order; the position in each array is what gives files
// their number and views their index.
QJsonObject Describe(CProject& project)
{
    QJsonArray files;
    for (int i = 0; i < project.FileCount(); ++i)
        files.append(DescribeFile(project, i));
    QJsonArray views;
    for (int i = 0; i < project.ViewCount(); ++i)
        views.append(DescribeView(project, *project.View(i)));
    return QJsonObject{{"files", files}, {"views", views}};
}

// Only --json is an option; anything else must be the single PROJECT path.
int Run(const QStringList& arguments)
{
    CCommandLine line;
    line.AddOption(QStringLiteral("json"), CCommandLine::kFlag);
    // A status from ParseCommand means the call is already settled, for instance by --help or a
    // bad option, and is returned as it is.
    if (const std::optional<int> status = MCli::ParseCommand(kCommand, line, arguments, Help))
        return *status;
    if (line.Positionals().size() != 1)
        return MCli::Usage(kCommand, QStringLiteral("expects PROJECT"));
    const QString path = line.Positionals().first();
    std::unique_ptr<CProject> project;
    // A non-empty message from Open means the project could not be used; it becomes a bad-input
    // exit.
    if (const QString message = MCliProject::Open(path, project); !message.isEmpty())
        return MCli::BadInput(message);
    const QJsonObject info = Describe(*project);
    if (line.IsSet(QStringLiteral("json")))
        MCli::Print(QString::fromUtf8(QJsonDocument(info).toJson(QJsonDocument::Indented)).trimmed());
    else
        PrintText(path, info);
    return MCli::kExitOk;
}

}  // namespace MInfoCommand
