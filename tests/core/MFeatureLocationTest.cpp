/*
 * Tests MFeatureLocation::Parse, which turns a feature location text into parts, each with a
 * start, an end and complement and remote flags, or returns a reason when it refuses the text.
 * Read renders either outcome as one string, so tables of cases can compare each input with its
 * expected text. The last test checks that deep nesting and very long joins are read in one pass.
 */
#include "core/MFeatureLocation.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The parts as "start..end" with "c" for the complement strand and "r" for
// another entry, or the reason the location was refused.
std::string Read(QByteArrayView location)
{
    std::vector<MFeatureLocation::Part> parts;
    const QString reason = MFeatureLocation::Parse(location, &parts);
    // An empty reason means the text was accepted; parts then holds the parts in the order they
    // appear in the text.
    if (!reason.isEmpty())
        return "refused: " + reason.toStdString();
    std::string text;
    for (const MFeatureLocation::Part& part : parts) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(part.start) + ".." + std::to_string(part.end);
        if (part.complement)
            text += 'c';
        if (part.remote)
            text += 'r';
    }
    return text;
}

TEST(MFeatureLocationTest, ReadsEveryKindOfPart)
{
    struct Case {
        const char* location;
        const char* parts;
    };
    // The fuzzy markers < and > are dropped. "102.110", "(23.45)" and "123^124" give plain ranges.
    // A complement around a join flags each part without reversing their order, and two
    // complements cancel. An accession prefix marks a part as remote, gaps give no part, bond
    // gives one single-base part per number, and a reversed range is swapped.
    const Case cases[] = {
        {"467", "467..467"},
        {"340..565", "340..565"},
        {"<345..500", "345..500"},
        {"<1..>888", "1..888"},
        {"102.110", "102..110"},
        {"(23.45)..600", "23..600"},
        {"123^124", "123..124"},
        {"complement(34..126)", "34..126c"},
        {"join(12..78,134..202)", "12..78 134..202"},
        {"complement(join(2691..4571,4918..5163))", "2691..4571c 4918..5163c"},
        {"join(complement(4918..5163),complement(2691..4571))", "4918..5163c 2691..4571c"},
        {"join(1..10,complement(20..30))", "1..10 20..30c"},
        {"complement(complement(5..9))", "5..9"},
        {"order(1..5, 8..9)", "1..5 8..9"},
        {"join( 1..5,\n8..9 )", "1..5 8..9"},
        {"J00194.1:100..202", "100..202r"},
        {"join(1..100,J00194.1:100..202)", "1..100 100..202r"},
        {"join(1..10,gap(),gap(100),gap(unk100),20..30)", "1..10 20..30"},
        {"bond(12,63)", "12..12 63..63"},
        {"500..100", "100..500"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.location), c.parts) << c.location;
}

TEST(MFeatureLocationTest, RefusesWhatIsNoLocation)
{
    struct Case {
        const char* location;
        const char* reason;
    };
    // A bare word such as "gene" is reported as cut off, while a word followed by other text is
    // reported as unknown text. Base 0 is refused because bases count from 1.
    const Case cases[] = {
        {"", "is empty"},
        {"join(1..20,", "is cut off"},
        {"join(1..20,30..40", "is cut off"},
        {"complement(", "is cut off"},
        {"1..", "is cut off"},
        {"join(1..5))", "has a \")\" that closes nothing"},
        {"within(1..5)", "has the unknown operator \"within\""},
        {"one-of(1,2)", "has the unknown operator \"one-of\""},
        {"gene", "is cut off"},
        {"abc+1..5", "has the unknown text \"abc\""},
        {"1..5 x", "has \"x\" where a \",\" or \")\" belongs"},
        {"0..5", "has the base 0, which no sequence has"},
        {"join(1..5,,9)", "has a part that is not a base number"},
        {"gap(1,2)", "has a gap that is not a length"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.location), std::string("refused: ") + c.reason) << c.location;
}

// Nesting and length cost time in proportion to the text and no stack.
TEST(MFeatureLocationTest, HugeLocationsReadInOnePass)
{
    const int depth = 200000;
    QByteArray nested = QByteArray("complement(").repeated(depth) + "1..2" + QByteArray(")").repeated(depth);
    // 200000 nested complements, an even count, cancel out, so the part carries no c flag.
    EXPECT_EQ(Read(nested), "1..2");
    // Dropping one closing parenthesis leaves an operator open, which is refused as cut off.
    EXPECT_EQ(Read(nested.chopped(1)), "refused: is cut off");

    QByteArray joined = "join(";
    // Part i runs from i*10 to i*10+5, so the last part, i = 200000, ends at 2000005.
    for (int i = 1; i <= 200000; ++i)
        joined += QByteArray::number(i * 10) + ".." + QByteArray::number(i * 10 + 5) + ',';
    // Replaces the trailing comma with the closing parenthesis of the join.
    joined.back() = ')';
    std::vector<MFeatureLocation::Part> parts;
    EXPECT_EQ(MFeatureLocation::Parse(joined, &parts), "");
    ASSERT_EQ(parts.size(), 200000u);
    EXPECT_EQ(parts.back().end, 2000005);

    // Digits beyond any location saturate instead of wrapping.
    EXPECT_EQ(Read("1..99999999999999999999999"), "1..4611686018427387904");
}

}  // namespace
