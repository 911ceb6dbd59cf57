#include "ViewConfigTestSupport.h"

#include "views/CCircleViewConfig.h"
#include "views/CMarkerFinder.h"
#include "views/CViewConfig.h"
#include "views/MMarkerDescription.h"

#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>

namespace {

// A data file row per name, all of one class, 10 bp apart.
QByteArray MarkerFile(const QStringList& names, const char* className = "gene")
{
    QByteArray text = "start\tend\tclass\tdirection\tname\n";
    int start = 10;
    for (const QString& name : names) {
        text += QByteArray::number(start) + '\t' + QByteArray::number(start + 5) + '\t' + className + "\t+\t"
            + name.toUtf8() + '\n';
        start += 10;
    }
    return text;
}

// The plain view keeps its markers in row order, entry by entry, so the
// expected results below read in file order.
struct FinderMap
{
    ViewDataFiles files;
    std::vector<std::unique_ptr<CFileData>> data;
    CViewConfig view{QStringLiteral("Map")};
    CMarkerFinder finder;

    explicit FinderMap(const QStringList& names, const char* className = "gene")
    {
        Add(MarkerFile(names, className), className);
        Build();
    }
    FinderMap() = default;

    void Add(const QByteArray& text, const char* className, int nameColumn = 4)
    {
        data.push_back(files.Make(QStringLiteral("file%1.tsv").arg(data.size()), text, CFileData::kUnitBp,
                                  nameColumn < 0 ? -1 : 3, nameColumn, int(data.size()) + 1));
        view.Add(data.back().get(), className, className, 0, 0xFF0000);
    }

    void Build()
    {
        view.SetGenomeLength(1000000);
        view.MakeViewImage();
        finder.Build(view);
    }

    // The found markers by name; an unnamed one as "#<index>".
    QStringList Found(const QString& text) const
    {
        QStringList names;
        for (int index : finder.Find(text)) {
            if (index < 0 || size_t(index) >= view.Markers().size()) {
                names << QStringLiteral("bad index %1").arg(index);
                continue;
            }
            const QString name = MMarkerDescription::Name(view, view.Markers()[size_t(index)]);
            names << (name.isEmpty() ? QStringLiteral("#%1").arg(index) : name);
        }
        return names;
    }
};

struct FindCase
{
    const char* text;
    QStringList expected;
};

void ExpectFinds(const FinderMap& map, const std::vector<FindCase>& cases)
{
    for (const FindCase& c : cases)
        EXPECT_EQ(map.Found(QString::fromUtf8(c.text)), c.expected) << "text \"" << c.text << '"';
}

}  // namespace

TEST(MarkerFinder, PrefixThenInsideThenClassEachInMapOrder)
{
    const FinderMap map({"xdnaA", "dnaK", "rpoB", "DNAj", "adnA", "dna", "genX", "recA"});
    ASSERT_EQ(map.finder.MarkerCount(), 8);
    ExpectFinds(map, {
        {"dna", {"dnaK", "DNAj", "dna", "xdnaA", "adnA"}},
        {"DnA", {"dnaK", "DNAj", "dna", "xdnaA", "adnA"}},
        {"a", {"adnA", "xdnaA", "dnaK", "DNAj", "dna", "recA"}},
        {"  dna\t", {"dnaK", "DNAj", "dna", "xdnaA", "adnA"}},
        {"dnaK", {"dnaK"}},
        {"B", {"rpoB"}},
        {"x", {"xdnaA", "genX"}},
        // The class "gene" brings in every marker, each once: a name match keeps its place.
        {"GEN", {"genX", "xdnaA", "dnaK", "rpoB", "DNAj", "adnA", "dna", "recA"}},
        {"ene", {"xdnaA", "dnaK", "rpoB", "DNAj", "adnA", "dna", "genX", "recA"}},
        {"gene", {"xdnaA", "dnaK", "rpoB", "DNAj", "adnA", "dna", "genX", "recA"}},
        {"dnaKx", {}},
        // Nothing runs over the end of one name into the next.
        {"A\nd", {}},
        {"a\nD", {}},
        {"zzz", {}},
        {"genes", {}},
    });
}

TEST(MarkerFinder, EmptyOrBlankTextFindsNothing)
{
    const FinderMap map({"a", " ", "b c"});
    for (const char* text : {"", " ", "   ", "\t \n"})
        EXPECT_TRUE(map.finder.Find(QString::fromUtf8(text)).empty()) << '"' << text << '"';
    // Spaces inside the text still count.
    EXPECT_EQ(map.Found(QStringLiteral(" b c ")), QStringList({"b c"}));
}

// Names that are not ASCII fold through Unicode, some changing their UTF-8
// length; ASCII names after them must still come out as themselves.
TEST(MarkerFinder, NonAsciiNamesIgnoreLetterCase)
{
    const FinderMap map(
        {"Σίσυφος", "Straße", "ẞX", "\u212Aat", "Ⱥbc", "cat", "kat2", "ÄRGER", "Tür", "\U00010400x"});
    ExpectFinds(map, {
        {"ΣΊΣΥΦΟΣ", {"Σίσυφος"}},
        {"σίσυφοσ", {"Σίσυφος"}},
        {"ς", {"Σίσυφος"}},
        {"ß", {"ẞX", "Straße"}},
        {"STRAẞE", {"Straße"}},
        // The Kelvin sign folds to a plain k.
        {"KAT", {"\u212Aat", "kat2"}},
        {"at", {"\u212Aat", "cat", "kat2"}},
        {"ⱥ", {"Ⱥbc"}},
        {"BC", {"Ⱥbc"}},
        {"c", {"cat", "Ⱥbc"}},
        {"ärg", {"ÄRGER"}},
        {"ÜR", {"Tür"}},
        {"r", {"Straße", "ÄRGER", "Tür"}},
        {"x", {"ẞX", "\U00010400x"}},
        // Beyond the 16-bit range: DESERET CAPITAL LONG I folds to its small letter.
        {"\U00010428X", {"\U00010400x"}},
    });
}

TEST(MarkerFinder, EntriesOfDifferentFilesAndClasses)
{
    FinderMap map;
    // The first file holds two classes; each entry takes only its own rows.
    map.Add("start\tend\tclass\tdirection\tname\n"
            "10\t20\tgene\t+\trepA\n"
            "30\t40\ttRNA\t+\ttrnR\n"
            "50\t60\tgene\t+\tgeneB\n",
            "gene");
    map.Add("start\tend\tclass\tdirection\tname\n"
            "15\t25\trepeat\t+\tREP1\n"
            "35\t45\trepeat\t+\tIS5\n"
            "55\t65\trepeat\t+\tgreat\n",
            "repeat");
    map.Add("start\tend\tclass\tdirection\tname\n"
            "70\t80\ttRNA\t+\ttrnR\n",
            "tRNA");
    map.Build();
    ASSERT_EQ(map.finder.MarkerCount(), 6);
    ExpectFinds(map, {
        {"rep", {"repA", "REP1", "IS5", "great"}},
        {"re", {"repA", "REP1", "great", "IS5"}},
        {"gene", {"geneB", "repA"}},
        {"trn", {"trnR"}},
        {"RNA", {"trnR"}},
        {"5", {"IS5"}},
        {"eat", {"great", "REP1", "IS5"}},
    });
}

TEST(MarkerFinder, MarkersWithoutNamesAreFoundByClassOnly)
{
    FinderMap map;
    map.Add("start\tend\tclass\tdirection\tname\n"
            "10\t20\tgene\t+\tabc\n"
            "30\t40\tgene\t+\t\n"
            "50\t60\tgene\t+\tcab\n",
            "gene");
    map.Add("start\tend\tclass\n70\t80\trepeat\n90\t99\trepeat\n", "repeat", -1);
    map.Build();
    ASSERT_EQ(map.finder.MarkerCount(), 5);
    ExpectFinds(map, {
        {"ab", {"abc", "cab"}},
        {"c", {"cab", "abc"}},
        {"gene", {"abc", "#1", "cab"}},
        {"peat", {"#3", "#4"}},
        {"e", {"abc", "#1", "cab", "#3", "#4"}},
    });
}

// A circular map sorts its markers and picks up no names: the finder must
// read names from the data rows and answer in the map's order, not the file's.
TEST(MarkerFinder, CircularMapAnswersInItsOwnMarkerOrder)
{
    QStringList genes;
    QStringList repeats;
    for (int i = 0; i < 12; ++i) {
        genes << QStringLiteral("m%1").arg(i);
        repeats << QStringLiteral("r%1m").arg(i);
    }
    ViewDataFiles files;
    auto geneFile = files.Make("genes.tsv", MarkerFile(genes, "gene"));
    auto repeatFile = files.Make("repeats.tsv", MarkerFile(repeats, "repeat"), CFileData::kUnitBp, 3, 4, 2);
    CCircleViewConfig view(QStringLiteral("Map"));
    view.Add(repeatFile.get(), "repeat", "Repeats", 2, 0x00FF00);
    view.Add(geneFile.get(), "gene", "Genes", 0, 0xFF0000);
    view.SetGenomeLength(100000);
    view.MakeViewImage();
    const std::vector<CMarkerData>& markers = view.Markers();
    ASSERT_EQ(markers.size(), 24u);
    ASSERT_TRUE(std::all_of(markers.begin(), markers.end(), [](const CMarkerData& m) { return m.Name.isEmpty(); }));
    const auto fileOrder = [](const CMarkerData& a, const CMarkerData& b) {
        return std::pair(a.Entry, a.Row) < std::pair(b.Entry, b.Row);
    };
    ASSERT_FALSE(std::is_sorted(markers.begin(), markers.end(), fileOrder))
        << "the map kept the file order; this test would prove nothing";

    CMarkerFinder finder;
    finder.Build(view);
    struct Case {
        const char* text;
        bool (*prefixed)(const QString&);
        bool (*inside)(const QString&);
    };
    const Case cases[] = {
        {"m1", [](const QString& n) { return n.startsWith("m1"); }, [](const QString&) { return false; }},
        {"M", [](const QString& n) { return n.startsWith("m"); }, [](const QString& n) { return n.startsWith("r"); }},
        {"1", [](const QString&) { return false; }, [](const QString& n) { return n.contains("1"); }},
    };
    for (const Case& c : cases) {
        std::vector<int> expected;
        for (auto group : {c.prefixed, c.inside}) {
            for (size_t i = 0; i < markers.size(); ++i) {
                const QString name = MMarkerDescription::Name(view, markers[i]);
                const bool earlier = group == c.inside && c.prefixed(name);
                if (group(name) && !earlier)
                    expected.push_back(int(i));
            }
        }
        EXPECT_EQ(finder.Find(QString::fromUtf8(c.text)), expected) << c.text;
    }
    // The class group follows the map's order too.
    std::vector<int> repeatMarkers;
    for (size_t i = 0; i < markers.size(); ++i) {
        if (markers[i].Entry == 0)
            repeatMarkers.push_back(int(i));
    }
    EXPECT_EQ(finder.Find(QStringLiteral("repeat")), repeatMarkers);
}

TEST(MarkerFinder, RebuildReplacesTheIndex)
{
    CMarkerFinder finder;
    EXPECT_TRUE(finder.Empty());
    EXPECT_EQ(finder.MarkerCount(), 0);
    EXPECT_TRUE(finder.Find(QStringLiteral("a")).empty());

    FinderMap map({"alpha", "beta", "gamma"});
    EXPECT_FALSE(map.finder.Empty());
    EXPECT_EQ(map.Found(QStringLiteral("a")), QStringList({"alpha", "beta", "gamma"}));

    map.Add(MarkerFile({"delta", "apex"}, "cds"), "cds");
    map.view.Remove(0);
    map.Build();
    EXPECT_EQ(map.finder.MarkerCount(), 2);
    EXPECT_EQ(map.Found(QStringLiteral("a")), QStringList({"apex", "delta"}));
    EXPECT_EQ(map.Found(QStringLiteral("gene")), QStringList());
    EXPECT_EQ(map.Found(QStringLiteral("CD")), QStringList({"delta", "apex"}));

    // A view built with no markers leaves nothing from before.
    map.view.Remove(0);
    map.Build();
    EXPECT_TRUE(map.finder.Empty());
    EXPECT_TRUE(map.finder.Find(QStringLiteral("delta")).empty());
}

// Many short names over a small alphabet with letters of both cases and
// beyond ASCII, against a plain reading of the rules: catches matches
// given to the wrong marker, lost at names' ends or between far-apart hits.
TEST(MarkerFinder, AgreesWithAPlainSearchOnRandomNames)
{
    const QStringList letters = {"a", "A", "b", "B", "é", "É", "ß", "ẞ",
                                 "\u212A", "k", "Σ", "ς", "\U00010400", "\U00010428"};
    QRandomGenerator random(20);
    const auto randomText = [&](int length) {
        QString text;
        for (int i = 0; i < length; ++i)
            text += letters[random.bounded(letters.size())];
        return text;
    };
    QStringList names;
    for (int i = 0; i < 3000; ++i) {
        // A few rare names, far apart, for texts that match seldom.
        names << (random.bounded(500) == 0 ? QStringLiteral("zq") + randomText(2) : randomText(random.bounded(7)));
    }
    const FinderMap map(names, "Kb");
    std::vector<QString> folded;
    for (const QString& name : names)
        folded.push_back(name.toCaseFolded());

    QStringList texts = {"zq", "ZQ", "q", "kb", "B"};
    for (int i = 0; i < 150; ++i)
        texts << randomText(1 + random.bounded(3));
    for (const QString& text : texts) {
        const QString needle = text.toCaseFolded();
        std::vector<int> prefixed;
        std::vector<int> inside;
        std::vector<int> byClass;
        for (int i = 0; i < names.size(); ++i) {
            if (folded[size_t(i)].startsWith(needle))
                prefixed.push_back(i);
            else if (folded[size_t(i)].contains(needle))
                inside.push_back(i);
            else if (QStringLiteral("kb").contains(needle))
                byClass.push_back(i);
        }
        std::vector<int> expected = prefixed;
        expected.insert(expected.end(), inside.begin(), inside.end());
        expected.insert(expected.end(), byClass.begin(), byClass.end());
        EXPECT_EQ(map.finder.Find(text), expected) << text.toStdString();
    }
}
