#pragma once

#include "core/CAnnotationFeature.h"
#include "core/IAnnotationReader.h"

// Reads BED of 3 to 12 columns: chrom, chromStart, chromEnd, then name,
// score, strand, thickStart, thickEnd, itemRgb, blockCount, blockSizes and
// blockStarts. Fields are separated by tabs (by runs of spaces on a line
// without tabs); fields past the twelfth are dropped. track and browser
// lines, comments and blank lines are passed over; a line of fewer than 3
// fields, or whose chromStart and chromEnd are not whole numbers with
// chromStart <= chromEnd, is no feature line. chromStart counts from 0 and
// chromEnd is the last base: the feature covers chromStart + 1 to chromEnd,
// an empty interval the one base chromStart + 1.
class CBedReader : public IAnnotationReader
{
public:
    const Columns& TableColumns() const override;
    void Begin(bool cellsWanted) override;
    QString ReadLine(QByteArrayView line, qint64 lineNumber, IFeatureSink& sink, bool* stop) override;
    QString End(IFeatureSink& sink) override;

private:
    CAnnotationFeature mFeature;
};
