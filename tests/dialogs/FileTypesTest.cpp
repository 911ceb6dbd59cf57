/*
 * Checks the MFileTypes registry of eleven file types and the file dialog name filters built from
 * it. FilterShows applies a filter's wildcard patterns as a file dialog reads them,
 * case-sensitively. Each filter can then be checked both as the dialog would use it and through
 * MFileTypes::Matches, and the two must agree.
 */
#include "dialogs/MFileTypes.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Whether a file dialog's name filter lets a file name through, as Qt's
// dialog reads the patterns: exact comparison, as on Linux.
bool FilterShows(const QString& nameFilter, const QString& fileName)
{
    // The patterns sit inside the last parentheses. For "Karyoquill Project Files (*.KYQL) (*.kyql
    // *.[kK][yY][qQ][lL])", the last '(' opens the second group, and mid drops it and the final
    // ')'. This assumes the filter ends with ')'.
    const qsizetype open = nameFilter.lastIndexOf(QLatin1Char('('));
    const QString patterns = nameFilter.mid(open + 1, nameFilter.size() - open - 2);
    for (const QString& pattern : patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The wildcard regular expression is anchored to the whole name, so "demo.kyql.bak" does
        // not match "*.kyql".
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern));
        if (re.match(fileName).hasMatch())
            return true;
    }
    return false;
}

TEST(FileTypes, ElevenTypesInRegistrationOrder)
{
    const QList<MFileTypes::FileType>& types = MFileTypes::Registered();
    // The index checks below depend on the registration order as well as on the count of 11.
    ASSERT_EQ(types.size(), 11);
    EXPECT_EQ(types[0].displayName, QStringLiteral("text"));
    EXPECT_EQ(types[0].creator, QStringLiteral("R*ch"));
    EXPECT_EQ(types[4].displayName, QStringLiteral("PICT Files"));
    EXPECT_EQ(types[4].extensions, QStringList({".pict", ".pic", ".pct"}));
    EXPECT_EQ(types[6].creator, QString());
    EXPECT_EQ(types[9].displayName, QStringLiteral("Karyoquill Project Files (*.KYQL)"));
    EXPECT_EQ(types[9].typeCode, QStringLiteral("KYQL"));
    EXPECT_EQ(types[10].typeCode, QStringLiteral("PNGf"));
}

// Because FilterShows compares case-sensitively, mixed cases such as "demo.Kyql" pass only through
// bracket classes like [kK] in the patterns.
TEST(FileTypes, FiltersMatchExtensionsInEitherCase)
{
    const struct {
        QString type;
        const char* name;
        bool shown;
    } cases[] = {
        {MFileTypes::kProjectFiles, "demo.kyql", true},
        {MFileTypes::kProjectFiles, "DEMO.KYQL", true},
        {MFileTypes::kProjectFiles, "demo.Kyql", true},
        {MFileTypes::kProjectFiles, "demo.kyql.bak", false},
        {MFileTypes::kTextFiles, "bands.txt", true},
        {MFileTypes::kTextFiles, "BANDS.DAT", true},
        {MFileTypes::kTextFiles, "human_hg19_chr1_bands.tsv", true},
        {MFileTypes::kTextFiles, "human_hg19_all_bands.csv", true},
        {MFileTypes::kTextFiles, "loci.TAB", true},
        {MFileTypes::kTextFiles, "map.png", false},
        {MFileTypes::kAnyFiles, "anything.at.all", true},
        {MFileTypes::kPngFiles, "map.PNG", true},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(FilterShows(MFileTypes::NameFilter(c.type), name), c.shown) << c.name;
        EXPECT_EQ(MFileTypes::Matches(c.type, name), c.shown) << c.name;
    }
}

TEST(FileTypes, FilterLeadsBackToItsDisplayName)
{
    // DisplayNameOfFilter undoes NameFilter for each registered type. The project type's display
    // name itself contains "(*.KYQL)", which is why the patterns are read from the last
    // parenthesis.
    for (const MFileTypes::FileType& type : MFileTypes::Registered())
        EXPECT_EQ(MFileTypes::DisplayNameOfFilter(MFileTypes::NameFilter(type.displayName)), type.displayName);
    EXPECT_EQ(MFileTypes::NameFilter(MFileTypes::kProjectFiles),
              QStringLiteral("Karyoquill Project Files (*.KYQL) (*.kyql *.[kK][yY][qQ][lL])"));
}

}  // namespace
