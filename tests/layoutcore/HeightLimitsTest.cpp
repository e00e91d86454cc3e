// The height filter's texts and input check without a dialog: what the two
// fields and their boxes give, what is refused with which message, the
// tooltip, and what the plan then draws.
#include "core/Numbers.h"
#include "core/StringUtil.h"
#include "layoutcore/ops/HeightLimits.h"
#include "model/Anlage.h"
#include "scenery/Goods.h"
#include "scenery/Immobilie.h"
#include "tests/layoutcore/CoreFixture.h"
#include "tests/support/RecordingSurface.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

using namespace tavrik;
using namespace tavrik::test;

namespace {

// %1 stands for the rejected text, and Invalid fills it in.
const std::string kInvalid = "Ungültige Zahl >%1< !\r\n\r\nBitte korrigieren Sie Ihre Eingabe.";
const std::string kLowerAboveUpper =
    "Die untere Sichtgrenze kann nicht größer als die obere sein...\r\n\r\nBitte korrigieren Sie Ihre Eingabe.";
const std::string kCheckHeight = "Bitte die Höhenangabe überprüfen und korrigieren!";

// Replaces the first %1 of the template with the text, which may be empty.
std::string Invalid(const std::string& text)
{
    std::string m = kInvalid;
    return m.replace(m.find("%1"), 2, text);
}

// Sixty digits (about 1.2e59) still fit a double but exceed the largest float. A 1 with 399 zeros
// exceeds the largest double.
const std::string k60Digits = "123456789012345678901234567890123456789012345678901234567890";
const std::string k400Digits = "1" + std::string(399, '0');

// The general conversion of typed numbers gives 0 for a text it cannot
// hold: the height filter must not take that 0 for the user's value.
TEST(HeightLimits, TheGeneralConversionAnswersZeroForANumberBeyondADouble)
{
    TestPlatform platform;
    // The first argument is the decimal separator and the second the group separator, so "1,5"
    // reads as one and a half here.
    platform.locale.Set(",", ".");
    // Out of range, ValDouble gives 0 for either sign, a value indistinguishable from a typed 0.
    EXPECT_EQ(ValDouble(k400Digits), 0.0);
    EXPECT_EQ(ValDouble("-" + k400Digits), 0.0);
    EXPECT_EQ(ValDouble("1,5"), 1.5);
    EXPECT_EQ(HeightCmOfText(k400Digits), std::nullopt);
    EXPECT_EQ(HeightCmOfText(k60Digits), std::nullopt);  // a double, but no float in cm
    // HeightCmOfText reads metres and answers centimetres. "1,5" gives 150, and " -2,25 " is
    // trimmed and gives -225.
    EXPECT_EQ(HeightCmOfText("1,5"), 150.0f);
    EXPECT_EQ(HeightCmOfText(" -2,25 "), -225.0f);
}

TEST(HeightLimits, WhatTheFieldsAndBoxesGive)
{
    struct Case {
        const char* what;
        // texts[0] is the upper field and texts[1] the lower. `field` uses the same indices, with
        // -1 when no field is blamed.
        std::array<std::string, 2> texts;  // upper, lower
        std::array<bool, 2> boxes;
        std::string message;               // empty: accepted
        int field;                         // the field that gets the focus
        HeightLimits limits;               // when accepted
        std::string tip;
    };
    // Inactive fields are still checked, so an emptied field is refused with its box off.
    // 0,1000000001 m becomes the same float as 0,1 and counts as equal. Lower above upper is
    // refused only when both boxes are on. In the last case the lower field's "x" is reported, not
    // the upper field's sixty digits.
    const Case cases[] = {
        {"first opening", {"0", "0"}, {false, false}, "", -1, {{0, 0}, {false, false}}, "Höhenfilter: nicht aktiv"},
        {"both limits", {"20", "-5"}, {true, true}, "", -1, {{2000, -500}, {true, true}}, "Höhenfilter: -5m ... 20m"},
        {"only the upper", {"15", "0"}, {true, false}, "", -1, {{1500, 0}, {true, false}}, "Höhenfilter: -- ... 15m"},
        {"decimals", {"1,5", "0"}, {true, false}, "", -1, {{150, 0}, {true, false}}, "Höhenfilter: -- ... 1,5m"},
        {"a float shown as typed", {"1,1", "-1,1"}, {true, true}, "", -1, {{110, -110}, {true, true}},
         "Höhenfilter: -1,1m ... 1,1m"},
        {"blanks are trimmed", {"  7 ", " -2,5"}, {true, true}, "", -1, {{700, -250}, {true, true}},
         "Höhenfilter: -2,5m ... 7m"},
        {"equal limits", {"5", "5"}, {true, true}, "", -1, {{500, 500}, {true, true}}, "Höhenfilter: 5m ... 5m"},
        {"equal as floats", {"0,1", "0,1000000001"}, {true, true}, "", -1, {{10, 10}, {true, true}},
         "Höhenfilter: 0,1m ... 0,1m"},
        {"lower above upper", {"5", "10"}, {true, true}, kLowerAboveUpper, -1, {}, ""},
        {"lower above upper, upper off", {"5", "10"}, {false, true}, "", -1, {{500, 1000}, {false, true}},
         "Höhenfilter: 10m ... --"},
        {"lower above upper, lower off", {"5", "10"}, {true, false}, "", -1, {{500, 1000}, {true, false}},
         "Höhenfilter: -- ... 5m"},
        {"an emptied field", {"", "0"}, {false, false}, Invalid(""), 0, {}, ""},
        {"blanks only", {"0", "   "}, {false, false}, Invalid(""), 1, {}, ""},
        {"no number", {"abc", "0"}, {true, false}, Invalid("abc"), 0, {}, ""},
        {"the point is no decimal separator here", {"0", "1.5"}, {false, true}, Invalid("1.5"), 1, {}, ""},
        {"an exponent", {"1E5", "0"}, {true, false}, Invalid("1E5"), 0, {}, ""},
        {"the separator first", {"0", ",5"}, {false, true}, Invalid(",5"), 1, {}, ""},
        {"the separator after the minus", {"-,5", "0"}, {true, false}, Invalid("-,5"), 0, {}, ""},
        {"60 digits, inactive", {k60Digits, "0"}, {false, false}, kCheckHeight, 0, {}, ""},
        {"60 digits, active", {"0", "-" + k60Digits}, {false, true}, kCheckHeight, 1, {}, ""},
        {"beyond a double", {"0", k400Digits}, {false, false}, kCheckHeight, 1, {}, ""},
        {"invalid before too large", {k60Digits, "x"}, {false, false}, Invalid("x"), 1, {}, ""},
    };
    TestPlatform platform;
    platform.locale.Set(",", ".");
    for (const Case& c : cases) {
        std::array<std::string, 2> texts = c.texts;
        // `texts` is a copy because the check may rewrite it: accepted texts come back trimmed.
        const std::optional<HeightInputFault> fault = CheckHeightTexts(texts, c.boxes);
        EXPECT_EQ(fault ? fault->message : "", c.message) << c.what;
        EXPECT_EQ(fault ? fault->field : -1, c.field) << c.what;
        if (c.message.empty()) {
            EXPECT_EQ(texts[0], std::string(Trim(c.texts[0]))) << c.what;
            EXPECT_EQ(texts[1], std::string(Trim(c.texts[1]))) << c.what;
            const std::optional<HeightLimits> limits = HeightLimitsOfTexts(texts, c.boxes);
            ASSERT_TRUE(limits) << c.what;
            EXPECT_EQ(*limits, c.limits) << c.what;
            CHoehenFilter filter;
            // Applying the limits to a filter and reading them back with Of must give the same
            // limits. The tooltip is then built from that filter.
            limits->ApplyTo(filter);
            EXPECT_EQ(HeightLimits::Of(filter), c.limits) << c.what;
            EXPECT_EQ(HeightFilterTip(filter), c.tip) << c.what;
        } else if (c.message != kInvalid) {
            EXPECT_EQ(HeightLimitsOfTexts(texts, c.boxes).has_value(), c.message == kLowerAboveUpper) << c.what;
        }
    }
}

TEST(HeightLimits, TheFieldShowsTheHeightInMetresAndReadsItBackToSevenDigits)
{
    struct Case {
        float cm;
        const char* german;
        const char* english;
    };
    // The field shows metres with up to seven significant digits and no exponent. 123.45678 cm
    // gives 1,234568 m, and -123456789e3 cm gives -1234568000 m. Negative zero shows as 0.
    const Case cases[] = {
        {0, "0", "0"},
        {-0.0f, "0", "0"},
        {110, "1,1", "1.1"},
        {-500, "-5", "-5"},
        {123.45678f, "1,234568", "1.234568"},
        {0.001f, "0,00001", "0.00001"},      // never "1E-05": the field could not read that back
        {1e9f, "10000000", "10000000"},      // nor "1E+07"
        {-123456789e3f, "-1234568000", "-1234568000"},
        {1.5e-3f, "0,000015", "0.000015"},
    };
    TestPlatform platform;
    for (const Case& c : cases) {
        for (const bool german : {true, false}) {
            // Both locales are tried, so text and reading use whichever decimal separator is
            // current.
            platform.locale.Set(german ? "," : ".", german ? "." : ",");
            const std::string text = HeightFieldText(c.cm);
            EXPECT_EQ(text, german ? c.german : c.english) << c.cm;
            const std::optional<float> back = HeightCmOfText(text);
            ASSERT_TRUE(back) << text;
            // The tolerance is relative to the height, so 0 and -0 must come back exactly.
            EXPECT_NEAR(*back, c.cm, std::abs(c.cm) * 1e-6f) << text;
        }
    }
    platform.locale.Set(".", ",");
    CHoehenFilter filter;
    filter.SetBottom(150);
    filter.SetBottomActive(true);
    // The tip follows the current locale's point: 150 cm gives 1.5m. An inactive upper limit shows
    // as "--".
    EXPECT_EQ(HeightFilterTip(filter), "Höhenfilter: 1.5m ... --");
}

// The limits -5 m and 20 m on the sample layout: objects from -500 cm to
// 2000 cm are drawn, limits included; one a centimetre outside is not.
TEST(HeightLimits, ThePlanDrawsExactlyTheObjectsWithinTheLimits)
{
    CoreFixture f;
    std::ifstream in(std::string(TAVRIK_TEST_DATA) + "/sample.anl3", std::ios::binary);
    ASSERT_TRUE(f.Load(std::string(std::istreambuf_iterator<char>(in), {}))) << f.platform.loadLog.Text();
    struct Case {
        CPlacedObject* object;
        double z;
        bool drawn;
    };
    const Case cases[] = {
        {f.Immo(4, 0).get(), -500, true},
        {f.Good(0).get(), 2000, true},
        {f.Immo(5, 0).get(), 2001, false},
        {f.Good(1).get(), -501, false},
        {f.Immo(2, 0).get(), 0, true},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.object, nullptr);
        // Moves each object by the difference in height, so its Z becomes exactly c.z. Only -500
        // and 2000 are on the limits, and -501 and 2001 are one centimetre outside.
        c.object->Move(0, 0, c.z - c.object->DreiBein().Pos().Z);
    }

    std::array<std::string, 2> texts = {"20", "-5"};
    // No fault is expected, so applying the parsed limits to the layout's filter below is valid.
    ASSERT_FALSE(CheckHeightTexts(texts, {true, true}));
    HeightLimitsOfTexts(texts, {true, true})->ApplyTo(f.core.AnlageDoc()->HoehenFilter());

    RecordingSurface pic;
    pic.SetPlanScale(-10000, -10000, 20000, 20000);
    for (const Case& c : cases) {
        // The surface is cleared per object, so each check sees only that object's primitives.
        pic.Reset();
        c.object->Paint(pic);
        EXPECT_EQ(c.object->InHeightRange(), c.drawn) << c.z;
        // Being drawn means at least one primitive was recorded, and that must agree with
        // InHeightRange.
        EXPECT_EQ(!pic.primitives.empty(), c.drawn) << c.z;
    }
}

}  // namespace
