/*
 * Runs the import command, which reads a marker file into a project and saves the project. The
 * --format option, if given, is stored on the new CFileData before FormatToRead is asked for the
 * format to read. That format decides the checks: delimited tables need --start, --end and
 * --class, while other formats refuse the table-only options. The project is opened or created,
 * the source is loaded, and then the separator, heading and unit settings are applied. After that
 * the columns given on the command line are resolved and assigned their roles. The file is handed
 * to the project and the project is saved, and only then is a summary printed.
 */
#include "cli/MImportCommand.h"

#include "cli/CCommandLine.h"
#include "cli/MCli.h"
#include "cli/MCliProject.h"
#include "cli/StProgressStep.h"
#include "core/CFileData.h"
#include "core/MImportRules.h"
#include "core/MSourceFormat.h"
#include "core/MTextFile.h"
#include "project/CProject.h"

#include <QDir>
#include <QFileInfo>

namespace MImportCommand {

namespace {

const QString kCommand = QStringLiteral("import");

// mRequired is checked only for formats that use table controls. The array order is also the order
// in which roles are assigned.
struct RoleOption
{
    int mRole;
    const char* mOption;
    bool mRequired;
};

constexpr RoleOption kRoleOptions[] = {
    {CFileData::kRoleStart, "start", true},      {CFileData::kRoleEnd, "end", true},
    {CFileData::kRoleClass, "class", true},      {CFileData::kRoleDirection, "direction", false},
    {CFileData::kRoleName, "name", false},
};

// Columns are numbered from 1 here, the same way ResolveColumn reads them.
QString ColumnList(const CFileData& data)
{
    QStringList titles;
    for (int column = 0; column < data.ColumnCount(); ++column)
        titles.append(QStringLiteral("%1 \"%2\"").arg(column + 1).arg(data.Heading(column)));
    return titles.join(QStringLiteral(", "));
}

// A column by its number counted from 1, or by its title (letter case
// ignored, the first match); -1 with a message when there is none.
int ResolveColumn(const CFileData& data, const QString& text, QString* message)
{
    qint64 number = 0;
    // Text that parses as a number is never treated as a title. With two columns, "3" fails even
    // if some column is titled "3", whereas FindView in export falls back to names.
    if (MCli::ParseInteger(text, &number)) {
        if (number >= 1 && number <= data.ColumnCount())
            return int(number - 1);
        *message = QStringLiteral("There is no column %1: the file has %2 columns (%3).")
                       .arg(text)
                       .arg(data.ColumnCount())
                       .arg(ColumnList(data));
        return -1;
    }
    for (int column = 0; column < data.ColumnCount(); ++column) {
        if (data.Heading(column).compare(text, Qt::CaseInsensitive) == 0)
            return column;
    }
    *message = QStringLiteral("No column is titled \"%1\". The columns are: %2.").arg(text, ColumnList(data));
    return -1;
}

int SeparatorFromName(const QString& name)
{
    if (name == QLatin1String("tab"))
        return MTextFile::kSeparatorTab;
    if (name == QLatin1String("comma"))
        return MTextFile::kSeparatorComma;
    // Any other word, including "Tab", gives kSeparatorNone, and Run rejects that as a bad
    // --separator.
    return MTextFile::kSeparatorNone;
}

}  // namespace

QString Help()
{
    return QStringLiteral(
        "usage: karyoquill-cli import PROJECT DATAFILE [--start COL --end COL --class COL]\n"
        "                             [--direction COL] [--name COL] [--unit bp|kbp]\n"
        "                             [--no-heading] [--separator tab|comma]\n"
        "                             [--format text|gff3|gtf|bed|genbank|embl]\n"
        "\n"
        "Imports a marker file into PROJECT (created when it does not exist) and saves\n"
        "the project. The file gets the next file number and is selected for views.\n"
        "\n"
        "The format is detected from the file's content, with its extension as a hint:\n"
        "a tab- or comma-delimited table (text), or an annotation file in GFF3, GTF,\n"
        "BED, GenBank or EMBL. An annotation file is read into fixed columns with its\n"
        "roles assigned, in bp, its sequences laid end to end:\n"
        "  gff3, gtf         seqid type start end strand name source score phase\n"
        "  bed               chrom start end name score strand thickStart ... (as many\n"
        "                    as the file has; start is chromStart + 1)\n"
        "  genbank, embl     record key start end strand name product\n"
        "Class is type, chrom or key; direction is strand. Lines that are not features\n"
        "are skipped, and the import says how many.\n"
        "\n"
        "COL is a column number counted from 1 or a column title (letter case ignored).\n"
        "A delimited table needs --start, --end and --class; for an annotation file they\n"
        "and --direction and --name change the roles it comes with.\n"
        "  --start COL, --end COL   marker locations: columns of whole numbers\n"
        "  --class COL              the class a view selects and colours\n"
        "  --direction COL          + or 0 forward, - or 1 reverse\n"
        "  --name COL               marker names\n"
        "  --format WORD            read the file in this format, whatever it looks like\n"
        "Delimited tables only:\n"
        "  --unit bp|kbp            unit of the locations (default bp)\n"
        "  --no-heading             the first row is data, not column titles;\n"
        "                           columns are then titled Column1, Column2, ...\n"
        "  --separator tab|comma    override the separator detected from the first line\n"
        "  --help                   show this help\n");
}

int Run(const QStringList& arguments)
{
    CCommandLine line;
    for (const RoleOption& option : kRoleOptions)
        line.AddOption(QString::fromLatin1(option.mOption), CCommandLine::kValue);
    line.AddOption(QStringLiteral("unit"), CCommandLine::kValue);
    line.AddOption(QStringLiteral("no-heading"), CCommandLine::kFlag);
    line.AddOption(QStringLiteral("separator"), CCommandLine::kValue);
    line.AddOption(QStringLiteral("format"), CCommandLine::kValue);
    if (const std::optional<int> status = MCli::ParseCommand(kCommand, line, arguments, Help))
        return *status;
    const QStringList positionals = line.Positionals();
    if (positionals.size() != 2)
        return MCli::Usage(kCommand, QStringLiteral("expects PROJECT and DATAFILE"));
    if (positionals[0].isEmpty() || positionals[1].isEmpty())
        return MCli::Usage(kCommand, QStringLiteral("PROJECT and DATAFILE must not be empty"));

    auto data = std::make_unique<CFileData>();
    // A relative DATAFILE is resolved against the current directory and cleaned. The folder and
    // the file name are then stored separately on the data.
    const QFileInfo source(QDir::cleanPath(QDir::current().absoluteFilePath(positionals[1])));
    data->SetDirPath(source.absolutePath());
    data->SetName(source.fileName());
    if (line.IsSet(QStringLiteral("format"))) {
        const int format = MSourceFormat::FromWord(line.Value(QStringLiteral("format")));
        if (format < 0)
            return MCli::Usage(kCommand, QStringLiteral("--format must be text, gff3, gtf, bed, genbank or embl"));
        data->SetSourceFormat(format);
    }
    // The format decides which options the file needs and takes.
    const int format = data->FormatToRead();
    // For table formats only the required role options are checked here; --direction and --name
    // stay optional.
    if (MSourceFormat::UsesTableControls(format)) {
        for (const RoleOption& option : kRoleOptions) {
            if (option.mRequired && !line.IsSet(QString::fromLatin1(option.mOption)))
                return MCli::Usage(kCommand, QStringLiteral("--%1 COL is required").arg(option.mOption));
        }
    } else {
        QString tableOption;
        // Only the first table-only option found is reported, in the order separator, no-heading,
        // unit kbp. "--unit bp" passes, since bp is the default. An unknown unit such as "mm" is
        // not kbp, so it passes here and is rejected at the --unit check below.
        if (line.IsSet(QStringLiteral("separator")))
            tableOption = QStringLiteral("--separator");
        else if (line.IsSet(QStringLiteral("no-heading")))
            tableOption = QStringLiteral("--no-heading");
        else if (MImportRules::UnitFromName(line.Value(QStringLiteral("unit"))) == CFileData::kUnitKbp)
            tableOption = QStringLiteral("--unit kbp");
        if (!tableOption.isEmpty())
            return MCli::Usage(kCommand, QStringLiteral("%1 applies to delimited tables only; %2 is read as %3, "
                                                        "in bp with columns of its own")
                                             .arg(tableOption, source.fileName(), MSourceFormat::DisplayName(format)));
    }
    // Both the unit and the separator are validated before the project is touched, so a bad value
    // never creates a project.
    int unit = CFileData::kUnitBp;
    if (line.IsSet(QStringLiteral("unit"))) {
        unit = MImportRules::UnitFromName(line.Value(QStringLiteral("unit")));
        if (unit < 0)
            return MCli::Usage(kCommand, QStringLiteral("--unit must be bp or kbp"));
    }
    int separator = MTextFile::kSeparatorNone;
    if (line.IsSet(QStringLiteral("separator"))) {
        separator = SeparatorFromName(line.Value(QStringLiteral("separator")));
        if (separator == MTextFile::kSeparatorNone)
            return MCli::Usage(kCommand, QStringLiteral("--separator must be tab or comma"));
    }

    const QString projectPath = positionals[0];
    std::unique_ptr<CProject> project;
    // The project is opened or created before the data file is read, so a project problem is
    // reported first.
    if (const QString message = MCliProject::OpenOrCreate(projectPath, project); !message.isEmpty())
        return MCli::BadInput(message);

    {
        const StProgressStep step(QStringLiteral("Reading the data file"));
        if (const QString message = MImportRules::LoadSource(*data, source.absolutePath(), source.fileName());
            !message.isEmpty())
            return MCli::BadInput(message);
        // The override is applied after loading. It fails when splitting at that character gives
        // fewer than kMinimumColumnCount columns.
        if (separator != MTextFile::kSeparatorNone && !MImportRules::ChooseSeparator(*data, separator)) {
            return MCli::BadInput(QStringLiteral("Separating the fields at each %1 gives fewer than %2 columns.")
                                      .arg(separator == MTextFile::kSeparatorTab ? QStringLiteral("tab")
                                                                                 : QStringLiteral("comma"))
                                      .arg(MImportRules::kMinimumColumnCount));
        }
    }
    // The heading setting changes before the roles are resolved, so titles given as COL are
    // matched against the headings as they stand after this change.
    if (line.IsSet(QStringLiteral("no-heading")))
        data->SetHasHeading(false);
    // For other formats the validated unit is not applied.
    if (data->UsesTableControls())
        data->SetUnit(unit);

    for (const RoleOption& option : kRoleOptions) {
        const QString name = QString::fromLatin1(option.mOption);
        if (!line.IsSet(name))
            continue;
        QString message;
        // Roles are resolved and assigned in kRoleOptions order. Only the options actually given
        // are applied; for an annotation file they replace the roles it came with.
        const int column = ResolveColumn(*data, line.Value(name), &message);
        if (column < 0)
            return MCli::BadInput(QStringLiteral("--%1: %2").arg(name, message));
        message = MImportRules::AssignRole(*data, option.mRole, column);
        if (!message.isEmpty()) {
            // The message from AssignRole gets the option and the column (number and title)
            // appended, so the user can see which argument caused it.
            return MCli::BadInput(message + QStringLiteral("\n(--%1: column %2 \"%3\")")
                                                .arg(name)
                                                .arg(column + 1)
                                                .arg(data->Heading(column)));
        }
    }
    // The checks above are expected to leave every required role set. Q_ASSERT checks this only in
    // debug builds.
    Q_ASSERT(MImportRules::RequiredRolesAssigned(*data));
    if (const QString message = MImportRules::CheckFinish(*data); !message.isEmpty())
        return MCli::BadInput(message);

    int index = 0;
    {
        const StProgressStep step(QStringLiteral("Importing"));
        // The project takes ownership of the data, and data is empty after the move. That is why
        // the summary below reads the file back through project->File(index).
        index = project->AddImportedFile(std::move(data));
    }
    // If saving fails, the import is not reported, even though the project object holds the file.
    if (const QString message = MCliProject::Save(*project, projectPath); !message.isEmpty())
        return MCli::BadInput(message);
    const CFileData& file = *project->File(index);
    // Files are shown by their place in the project, counted from 1, as the windows show them.
    const QString readAs = file.UsesTableControls()
                               ? QString()
                               : QStringLiteral(" (%1)").arg(MSourceFormat::DisplayName(file.SourceFormat()));
    MCli::Print(QStringLiteral("Imported \"%1\"%2 as file %3: %4 rows, %5 classes.")
                    .arg(file.Name(), readAs)
                    .arg(index + 1)
                    .arg(file.RowCount())
                    .arg(file.ClassCount()));
    // The skipped-lines note is printed with PrintError after the summary, and only when there is
    // one.
    if (const QString skipped = file.SkippedLinesMessage(); !skipped.isEmpty())
        MCli::PrintError(skipped);
    return MCli::kExitOk;
}

}  // namespace MImportCommand
