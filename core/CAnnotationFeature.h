#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <array>

// One row of an annotation file as its format reader hands it on: the
// sequence it lies on, its location on that sequence (1-based, inclusive)
// and the cells of its table row. The start and end cells are left empty:
// the file reader writes them with the sequence's place on the axis added.
// The views are valid until the reader reads the next line.
struct CAnnotationFeature
{
    static constexpr int kMostCells = 12;

    // The record of a GenBank or EMBL file it belongs to (as the sink's
    // Record() numbered it); -1 for the sequence named `sequence`.
    int record = -1;
    QByteArrayView sequence;
    qint64 start = 0;
    qint64 end = 0;
    std::array<QByteArrayView, kMostCells> cells{};
    int cellCount = 0;
};
