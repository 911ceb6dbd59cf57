#pragma once

#include <QByteArrayView>
#include <QtGlobal>

struct CAnnotationFeature;

// Receives what a format reader finds in an annotation file, line by line.
class IFeatureSink
{
public:
    virtual ~IFeatureSink() = default;

    // A record of a GenBank or EMBL file begins, with the length its first
    // line states (0 when none); returns the record's number for its features.
    virtual int Record(qint64 statedLength) = 0;
    // The file states the length of the sequence of that name (GFF3's
    // ##sequence-region line).
    virtual void SequenceLength(QByteArrayView name, qint64 length) = 0;
    virtual void Feature(const CAnnotationFeature& feature) = 0;
    // A line that is not a feature line of its format was passed over.
    virtual void Skipped(qint64 lineNumber) = 0;
};
