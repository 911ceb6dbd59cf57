#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <vector>

// The location of a feature in the feature table of a GenBank or EMBL
// record: base ranges (a..b), single bases (a), sites between two bases
// (a^b, read as bases a..b) and bases somewhere in a range (a.b), with
// partial ends marked < and > (dropped), on the entry itself or on another
// entry (X12345.1:10..20), combined by the operators join, order, bond and
// complement, with gap(...) for gaps of an assembly. White space is
// ignored, so a location wrapped over several lines reads whole.
namespace MFeatureLocation {

struct Part
{
    qint64 start = 0;  // the smaller base
    qint64 end = 0;    // the larger base
    bool complement = false;  // on the complement strand
    bool remote = false;      // on another entry
};

// Reads a location into its parts, in the order written (complement(...)
// does not reverse them). Returns empty on success, otherwise what is wrong
// with it, phrased to follow "the location ..." ("is cut off", "has an
// unknown operator \"within\"", ...); *parts is then incomplete. Reading
// takes time in proportion to the text, however deeply it nests.
QString Parse(QByteArrayView location, std::vector<Part>* parts);

}  // namespace MFeatureLocation
