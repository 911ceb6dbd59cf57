#pragma once

#include "core/CAnnotationFeature.h"
#include "core/IAnnotationReader.h"

#include <QByteArray>

#include <array>

// Reads GFF3 and GTF: one feature per line of nine tab-separated fields
// (seqid, source, type, start, end, score, strand, phase, attributes).
// Comment and directive lines are passed over; ##sequence-region states a
// sequence's length; reading stops at ##FASTA. A line of fewer than nine
// fields, or whose start and end are not whole numbers with 1 <= start <=
// end, is no feature line. The name comes from the attributes: Name, ID,
// gene or locus_tag in GFF3 (tag=value;...), gene_name, gene_id or
// transcript_id in GTF (key "value"; ...). GFF3 fields are percent-decoded.
class CGffReader : public IAnnotationReader
{
public:
    explicit CGffReader(bool gtf);

    const Columns& TableColumns() const override;
    void Begin(bool cellsWanted) override;
    QString ReadLine(QByteArrayView line, qint64 lineNumber, IFeatureSink& sink, bool* stop) override;
    QString End(IFeatureSink& sink) override;

private:
    // The field, percent-decoded for GFF3 (into one of mDecoded), in
    // well-formed UTF-8.
    QByteArrayView Decoded(QByteArrayView field, int scratch);
    // The value of the first attribute that names the feature, undecoded.
    QByteArrayView NameAttribute(QByteArrayView attributes) const;
    void ReadSequenceRegion(QByteArrayView line, IFeatureSink& sink);

    bool mGtf;
    bool mCellsWanted = true;
    // The line being read may hold percent escapes.
    bool mEscapes = false;
    CAnnotationFeature mFeature;
    // One per cell, as Decoded numbers them.
    std::array<QByteArray, CAnnotationFeature::kMostCells> mDecoded;
};
