#pragma once

// Reading annotation files into data files, and reading their rows back.

#include "core/CFileData.h"
#include "core/CTable.h"
#include "tests/core/TempDataFolder.h"

#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

// Lets gtest print QStrings in failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace AnnotationTestSupport {

// A data file pointed at `path` and loaded, in `format` when one is given
// (else in the format detected); *message is the load's message.
inline std::unique_ptr<CFileData> Import(const QString& path, QString* message, int format = -1)
{
    auto data = std::make_unique<CFileData>();
    data->SetFile(QFileInfo(path));
    if (format >= 0)
        data->SetSourceFormat(format);
    *message = data->LoadData();
    return data;
}

// The same, the load expected to succeed; the file is finalized.
inline std::unique_ptr<CFileData> Imported(const QString& path, int format = -1)
{
    QString message;
    auto data = Import(path, &message, format);
    EXPECT_EQ(message, "") << path.toStdString();
    data->Finalize();
    return data;
}

// A file the import refuses: written under `name`, read in `format` (-1:
// the format detected), refused with `message`.
struct RefusedFile
{
    const char* name;
    QByteArray content;
    int format;
    QString message;
};

// Each file is refused with its message and leaves the data file unloaded.
inline void ExpectRefused(const TempDataFolder& folder, const std::vector<RefusedFile>& files)
{
    for (const RefusedFile& file : files) {
        SCOPED_TRACE(file.name);
        QString message;
        auto data = Import(folder.Write(file.name, file.content), &message, file.format);
        EXPECT_EQ(message, file.message);
        EXPECT_FALSE(data->Loaded());
        EXPECT_EQ(data->Table(), nullptr);
    }
}

// A data row's cells by column title, as the views read them.
inline QString Cell(const CFileData& data, int row, const char* title)
{
    for (int column = 0; column < data.ColumnCount(); ++column) {
        if (data.Heading(column) == QLatin1String(title))
            return data.Item(row, column);
    }
    ADD_FAILURE() << "no column " << title;
    return QString();
}

inline qint64 Number(const CFileData& data, int row, const char* title)
{
    return Cell(data, row, title).toLongLong();
}

// "start..end strand name" of a row of a GFF, BED or feature table file.
inline QString Summary(const CFileData& data, int row)
{
    return QStringLiteral("%1..%2 %3 %4")
        .arg(Cell(data, row, "start"), Cell(data, row, "end"), Cell(data, row, "strand"), Cell(data, row, "name"));
}

}  // namespace AnnotationTestSupport
