#pragma once

#include <QtGlobal>

#include <array>
#include <cstddef>
#include <cstring>

// A key of N whole numbers that matches only when all are equal, for caches
// and sets that must never mistake one look for another.
template <size_t N>
struct ExactKey
{
    std::array<qint64, N> values{};

    bool operator==(const ExactKey& other) const { return values == other.values; }

    // The bits of a value that must match exactly.
    static qint64 BitsOf(double v)
    {
        qint64 bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        return bits;
    }

    struct Hash
    {
        size_t operator()(const ExactKey& key) const
        {
            quint64 h = 1469598103934665603ull;
            for (const qint64 v : key.values)
                h = (h ^ quint64(v)) * 1099511628211ull;
            return size_t(h);
        }
    };
};
