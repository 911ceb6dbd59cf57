#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <string>
#include <string_view>
#include <functional>
#include <unordered_map>
#include <vector>

// Lays the sequences of an annotation file end to end on one axis, each
// starting where the previous one ends, so that one map shows them all.
//
// A sequence is placed when it first takes part: a GenBank or EMBL record
// when it begins (PlaceRecord), a GFF3, GTF or BED sequence at its first
// feature line (SequenceNamed). Its length is the length its file states
// (the LOCUS or ID line, GFF3's ##sequence-region) or, when none is stated
// or a feature runs past it, its largest feature end.
class CSequenceLayout
{
public:
    // Largest location a map takes.
    static constexpr qint64 kLargestLocation = 2147483647;

    // A new sequence after the ones placed so far; its index. A stated
    // length of 0 or less states none.
    int PlaceRecord(qint64 statedLength);
    // The sequence of that name, placed now if it has not been.
    int SequenceNamed(QByteArrayView name);
    // The sequence of that name, -1 if it was never placed.
    int FindSequence(QByteArrayView name) const;
    // The length the file states for the sequence of that name, whether it
    // is placed before or after this.
    void StateLength(QByteArrayView name, qint64 length);
    // A feature of the sequence ends at `end`.
    void NoteEnd(int sequence, qint64 end);

    int SequenceCount() const { return int(mSequences.size()); }
    // Where the sequence starts on the axis: the lengths of the sequences
    // before it, added up (saturating, never wrapping).
    qint64 Offset(int sequence) const;
    qint64 Length(int sequence) const;
    // The length of the whole axis.
    qint64 TotalLength() const;
    // Empty when the whole axis fits the largest location; otherwise the
    // message that refuses the file, naming the total.
    QString CheckTotalLength() const;

private:
    struct Sequence {
        std::string name;  // empty for a record
        qint64 statedLength = 0;
        qint64 largestEnd = 0;
    };
    qint64 LengthOf(const Sequence& sequence) const;
    void Invalidate() { mOffsetsValid = false; }
    void ComputeOffsets() const;

    // Names are looked up by their bytes, without making a string of them.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };
    template <typename Value>
    using NameMap = std::unordered_map<std::string, Value, NameHash, std::equal_to<>>;

    std::vector<Sequence> mSequences;
    NameMap<int> mIndexByName;
    NameMap<qint64> mStatedByName;
    // Consecutive features nearly always name the same sequence.
    mutable int mLastFound = -1;
    mutable std::vector<qint64> mOffsets;
    mutable bool mOffsetsValid = false;
};
