/*
 * Keeps the sequences in the order they were placed and works out each one's offset on the shared
 * axis only when asked. Each change that can move an offset (a new sequence, a stated length, a
 * larger feature end) just clears mOffsetsValid, and Offset or TotalLength then recompute all the
 * running sums once. Lengths stated before their sequence is placed wait in mStatedByName until
 * SequenceNamed places it.
 */
#include "core/CSequenceLayout.h"

#include <algorithm>
#include <limits>

namespace {

constexpr qint64 kInt64Max = std::numeric_limits<qint64>::max();

// Lengths are never negative, so only the upper bound can be crossed; past it the sum stays at the
// largest qint64.
qint64 SaturatingSum(qint64 a, qint64 b)
{
    return a > kInt64Max - b ? kInt64Max : a + b;
}

// Lets the string-keyed maps be searched with a byte view through NameHash.
std::string_view ViewOf(QByteArrayView bytes)
{
    return std::string_view(bytes.data(), size_t(bytes.size()));
}

}  // namespace

int CSequenceLayout::PlaceRecord(qint64 statedLength)
{
    // A record has no name and is never entered in mIndexByName.
    Sequence& sequence = mSequences.emplace_back();
    sequence.statedLength = std::max<qint64>(statedLength, 0);
    Invalidate();
    return int(mSequences.size()) - 1;
}

int CSequenceLayout::FindSequence(QByteArrayView name) const
{
    const std::string_view key = ViewOf(name);
    // The last hit is tried before hashing the name.
    if (mLastFound >= 0 && mSequences[size_t(mLastFound)].name == key)
        return mLastFound;
    const auto found = mIndexByName.find(key);
    if (found == mIndexByName.end())
        return -1;
    mLastFound = found->second;
    return mLastFound;
}

int CSequenceLayout::SequenceNamed(QByteArrayView name)
{
    const int known = FindSequence(name);
    if (known >= 0)
        return known;
    const int index = int(mSequences.size());
    Sequence& sequence = mSequences.emplace_back();
    sequence.name = std::string(ViewOf(name));
    // A length stated before the first feature line, such as GFF3's ##sequence-region, is taken up
    // here.
    const auto stated = mStatedByName.find(sequence.name);
    if (stated != mStatedByName.end())
        sequence.statedLength = stated->second;
    mIndexByName.emplace(sequence.name, index);
    mLastFound = index;
    Invalidate();
    return index;
}

void CSequenceLayout::StateLength(QByteArrayView name, qint64 length)
{
    // A later statement for the same name replaces the earlier one.
    length = std::max<qint64>(length, 0);
    const auto stated = mStatedByName.find(ViewOf(name));
    if (stated != mStatedByName.end())
        stated->second = length;
    else
        mStatedByName.emplace(std::string(ViewOf(name)), length);
    const int known = FindSequence(name);
    if (known >= 0)
        mSequences[size_t(known)].statedLength = length;
    Invalidate();
}

void CSequenceLayout::NoteEnd(int sequence, qint64 end)
{
    Q_ASSERT(sequence >= 0 && sequence < SequenceCount());
    qint64& largest = mSequences[size_t(sequence)].largestEnd;
    // Offsets are marked stale only when the end grows past the largest so far.
    if (end > largest) {
        largest = end;
        Invalidate();
    }
}

qint64 CSequenceLayout::LengthOf(const Sequence& sequence) const
{
    // Example: a stated 1000 bp with a feature ending at 1200 gives 1200.
    return std::max(sequence.statedLength, sequence.largestEnd);
}

void CSequenceLayout::ComputeOffsets() const
{
    if (mOffsetsValid)
        return;
    // One slot more than sequences, the last holding the total. Example: lengths 100 and 250 give
    // offsets 0 and 100 and a total of 350; with no sequence the total is 0.
    mOffsets.resize(mSequences.size() + 1);
    qint64 offset = 0;
    for (size_t i = 0; i < mSequences.size(); ++i) {
        mOffsets[i] = offset;
        offset = SaturatingSum(offset, LengthOf(mSequences[i]));
    }
    mOffsets.back() = offset;
    mOffsetsValid = true;
}

qint64 CSequenceLayout::Offset(int sequence) const
{
    Q_ASSERT(sequence >= 0 && sequence < SequenceCount());
    ComputeOffsets();
    return mOffsets[size_t(sequence)];
}

qint64 CSequenceLayout::Length(int sequence) const
{
    Q_ASSERT(sequence >= 0 && sequence < SequenceCount());
    return LengthOf(mSequences[size_t(sequence)]);
}

qint64 CSequenceLayout::TotalLength() const
{
    ComputeOffsets();
    return mOffsets.back();
}

QString CSequenceLayout::CheckTotalLength() const
{
    const qint64 total = TotalLength();
    // A saturated total stays above the limit, so the file is refused rather than its total
    // wrapped.
    if (total <= kLargestLocation)
        return QString();
    if (SequenceCount() == 1)
        return QStringLiteral("The sequence of this file is %1 bp long, beyond the largest location of %2 bp.")
            .arg(total)
            .arg(kLargestLocation);
    return QStringLiteral("The %1 sequences of this file, laid end to end, come to %2 bp, beyond the largest "
                          "location of %3 bp.")
        .arg(SequenceCount())
        .arg(total)
        .arg(kLargestLocation);
}
