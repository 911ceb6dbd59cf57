#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <array>

class IFeatureSink;

// Reads one annotation format line by line and hands its features on.
// The file reader (CAnnotationFileReader) runs a reader over a file twice:
// once to lay out the sequences, once to fill the table.
class IAnnotationReader
{
public:
    // The table a format is read into.
    struct Columns {
        // Titles of the most columns a file of the format gives.
        const char* const* titles;
        int titleCount;
        // Columns every file of the format gives.
        int fewest;
        // Column of each role (start, end, class, direction, name), -1 for none.
        std::array<int, 5> roles;
    };

    virtual ~IAnnotationReader() = default;

    virtual const Columns& TableColumns() const = 0;
    // Forgets what earlier lines left behind: a new pass begins. Without
    // `cellsWanted` only the sequence, location and cell count of the
    // features are used, and a reader may leave their cells out.
    virtual void Begin(bool cellsWanted) = 0;
    // One line of the file, without its line end, in well-formed UTF-8.
    // Returns a message naming the line when it cannot be read at all (the
    // reading then stops), empty otherwise. Sets *stop when the features end
    // with this line.
    virtual QString ReadLine(QByteArrayView line, qint64 lineNumber, IFeatureSink& sink, bool* stop) = 0;
    // The end of the file: what the last lines began is handed on.
    virtual QString End(IFeatureSink& sink) = 0;
};
