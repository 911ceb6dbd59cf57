#pragma once

#include "core/CAnnotationFeature.h"
#include "core/IAnnotationReader.h"
#include "core/MFeatureLocation.h"

#include <QByteArray>

#include <array>
#include <vector>

// Reads the feature tables of GenBank and EMBL files, one record after
// another (LOCUS ... // or ID ... //). Every feature gives a row: the
// record's name, the feature key, the smallest and largest base of the
// parts of its location that lie on the record itself, the direction those
// parts share ("+" or "-", empty when they differ), the name (/gene, else
// /locus_tag, else /label, else /product) and /product. A feature with no
// part on the record gives no row. A feature that crosses the origin of a
// record not marked linear (a part ending at the record's last base
// followed by a part starting at base 1, or on the complement strand the
// other way round) gives two rows: the stretch up to the last base, then
// the one from base 1. A location that cannot be read stops the reading
// with a message naming the feature's line; lines outside any record are
// no feature lines.
class CFeatureTableReader : public IAnnotationReader
{
public:
    explicit CFeatureTableReader(bool embl);

    const Columns& TableColumns() const override;
    void Begin(bool cellsWanted) override;
    QString ReadLine(QByteArrayView line, qint64 lineNumber, IFeatureSink& sink, bool* stop) override;
    QString End(IFeatureSink& sink) override;

private:
    // The qualifiers kept, in the order they name a feature.
    enum Kept { kGene = 0, kLocusTag, kLabel, kProduct, kKeptCount };

    void BeginRecord(QByteArrayView line, IFeatureSink& sink);
    // A line of the feature table without its EMBL "FT" (`indent` is the
    // width of what was taken off).
    QString ReadFeatureLine(QByteArrayView line, int indent, qint64 lineNumber, IFeatureSink& sink);
    void ReadQualifier(QByteArrayView text);
    // Quoted text of the kept value: up to the closing quote, if any.
    void ReadQuoted(QByteArrayView text);
    void AppendValue(QByteArrayView text);
    // Hands on the rows of the feature read so far, if any.
    QString EndFeature(IFeatureSink& sink);
    void EmitRow(IFeatureSink& sink, qint64 start, qint64 end, QByteArrayView strand, QByteArrayView name);

    bool mEmbl;

    bool mInRecord = false;
    bool mInFeatures = false;  // GenBank: from FEATURES to the next section
    QByteArray mRecordName;
    qint64 mRecordLength = 0;
    bool mLinear = false;
    int mRecord = -1;

    bool mInFeature = false;
    QByteArray mKey;
    QByteArray mLocation;
    qint64 mFeatureLine = 0;
    bool mInLocation = false;
    std::array<QByteArray, kKeptCount> mValues;
    std::array<bool, kKeptCount> mHasValue{};
    int mValueTarget = -1;  // the kept value that continues, -1 for none
    bool mInQuote = false;

    std::vector<MFeatureLocation::Part> mParts;
    CAnnotationFeature mFeature;
};
