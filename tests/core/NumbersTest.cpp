/*
 * Checks number text handling. This covers the lenient leading-number reader, the non-finite
 * spellings, strict whole-number conversion with its TypeMismatch and Overflow errors, and
 * FormatDouble. It also covers the rounding and comparison helpers, NormAngle, the
 * locale-dependent ValDouble, FormatStandard and FormatInteger, and the key filters and validators
 * of CInputChecker. ParseLeadingNumber and FormatDouble must keep a point inside
 * TAVRIK_GERMAN_LOCALE. The user-facing helpers take their separators from the TestPlatform
 * locale.
 */
#include "core/Errors.h"
#include "core/InputChecker.h"
#include "core/NumberText.h"
#include "core/Numbers.h"
#include "tests/support/TestDoubles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace tavrik;
using tavrik::test::ScopedCLocale;
using tavrik::test::TestPlatform;

TEST(NumberText, LeadingNumberIsReadWithAPointWhateverTheLocale)
{
    TAVRIK_GERMAN_LOCALE(german);
    struct Case {
        const char* text;
        double expected;
    };
    // Reading stops at the first character that cannot continue a number, and spaces inside are
    // skipped. D works as an exponent marker like E, and a bare E adds nothing: 1,5 gives 1, 1 2
    // gives 12, 2D1 gives 20, 7E gives 7. Underflow gives 0.
    const Case cases[] = {{"12.5abc", 12.5}, {"1,5", 1.0},   {"", 0.0},       {"abc", 0.0},
                          {" - 3.25", -3.25}, {"1 2", 12.0},  {"1.5E2", 150.0}, {"2D1", 20.0},
                          {"7E", 7.0},        {".5", 0.5},    {"+4", 4.0},     {"1e-400", 0.0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(ParseLeadingNumber(c.text), c.expected) << c.text;
    // Overflow is the one case that throws instead of returning a value.
    EXPECT_THROW(ParseLeadingNumber("1e400"), TavrikError);
}

TEST(NumberText, NonFiniteNumbersAreToldInTheSpellingsProgramsWrite)
{
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* text;
        double expected;  // NaN: a NaN of the sign of `negative`
        bool negative = false;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Accepted forms are nan, inf and Infinity in any case, with an optional sign and surrounding
    // spaces, plus nan(ind). The 1.#INF, 1.#IND, 1.#QNAN and 1.#SNAN forms are accepted with
    // optional trailing zeros. A NaN keeps its sign.
    const Case cases[] = {{"nan", nan},         {"NaN", nan},          {" -nan ", nan, true}, {"-nan(ind)", nan, true},
                          {"inf", kInf},        {"+Inf", kInf},        {"-inf", -kInf},       {"Infinity", kInf},
                          {"-INFINITY", -kInf}, {"1.#INF", kInf},      {"-1.#INF00", -kInf},  {"-1.#IND", nan, true},
                          {"1.#IND000", nan},   {"1.#QNAN", nan},      {"-1.#SNAN", nan, true}};
    for (const Case& c : cases) {
        const std::optional<double> v = NonFiniteNumber(c.text);
        ASSERT_TRUE(v) << c.text;
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(*v)) << c.text;
            EXPECT_EQ(std::signbit(*v), c.negative) << c.text;
        } else {
            EXPECT_EQ(*v, c.expected) << c.text;
        }
    }
    // anything else is an ordinary (lenient) number, also a 1 followed by junk
    for (const char* text : {"", "0", "1.5", "1e400", "na", "nanx", "infinit", "1.#", "2.#INF", "1.#INFX", "1.#00",
                             "--inf", "in f", "nan(", "#INF"})
        EXPECT_FALSE(NonFiniteNumber(text)) << text;
}

TEST(NumberText, StrictWholeNumbersFailOnGarbageAndOverflow)
{
    // ToInt16 trims spaces and rounds halves to even (2.5 to 2, 3.5 to 4). -32768 is the lowest
    // value it accepts.
    EXPECT_EQ(ToInt16(" 12 "), 12);
    EXPECT_EQ(ToInt16("2.5"), 2);
    EXPECT_EQ(ToInt16("3.5"), 4);
    EXPECT_EQ(ToInt16("-32768"), -32768);
    EXPECT_EQ(ToInt32("2147483647"), 2147483647);
    // Text that is no number, or has junk after the number, throws TypeMismatch. nan and inf are
    // refused as well.
    for (const char* bad : {"", " ", "abc", "12abc", "1,5", "--1", "+-1", "nan", "inf"}) {
        try {
            ToInt32(bad);
            ADD_FAILURE() << bad;
        } catch (const TavrikError& e) {
            EXPECT_EQ(e.Number(), err::TypeMismatch) << bad;
        }
    }
    // A value outside the type's range, whether written plainly or with an exponent, throws
    // Overflow instead.
    for (const char* big : {"32768", "-32769", "1e10"}) {
        try {
            ToInt16(big);
            ADD_FAILURE() << big;
        } catch (const TavrikError& e) {
            EXPECT_EQ(e.Number(), err::Overflow) << big;
        }
    }
    // ParseStrictInt32 accepts only a plain integer. For decimals, out-of-range values and empty
    // text it returns an empty optional rather than throwing.
    EXPECT_EQ(ParseStrictInt32("-17"), -17);
    EXPECT_FALSE(ParseStrictInt32("1.0"));
    EXPECT_FALSE(ParseStrictInt32("99999999999"));
    EXPECT_FALSE(ParseStrictInt32(""));
}

TEST(NumberText, FormatDoubleMatchesTheStandardConversion)
{
    TAVRIK_GERMAN_LOCALE(german);
    // A point is used even under the German locale unless a separator is passed, and -0 prints as
    // 0. 1e15 would need 16 plain digits and switches to E+15; 0.00001 switches to E-05.
    EXPECT_EQ(FormatDouble(1250.5, 15), "1250.5");
    EXPECT_EQ(FormatDouble(-0.0, 15), "0");
    EXPECT_EQ(FormatDouble(0.1, 15), "0.1");
    EXPECT_EQ(FormatDouble(1e15, 15), "1E+15");
    EXPECT_EQ(FormatDouble(0.00001, 15), "1E-05");
    EXPECT_EQ(FormatDouble(1.0 / 3.0, 15), "0.333333333333333");
    // The second argument is the digit count, so with 7 digits float 0.1 prints as 0.1 and not as
    // its longer double expansion.
    EXPECT_EQ(FormatDouble(static_cast<float>(0.1f), 7), "0.1");
    EXPECT_EQ(FormatDouble(2.5, 15, ','), "2,5");
}

TEST(Numbers, ValLongAndComparisons)
{
    // ValLong reads the leading number and rounds halves to even. Blank text gives 0.
    EXPECT_EQ(ValLong("   "), 0);
    EXPECT_EQ(ValLong("2.5"), 2);
    EXPECT_EQ(ValLong("3.5"), 4);
    EXPECT_EQ(ValLong("12abc"), 12);
    // AlmostEqual tolerates a difference of 1e-8 but not 1e-6. IsZero accepts 1e-11 but not 1e-9.
    EXPECT_TRUE(AlmostEqual(1.0, 1.0 + 1e-8));
    EXPECT_FALSE(AlmostEqual(1.0, 1.0 + 1e-6));
    EXPECT_TRUE(IsZero(1e-11));
    EXPECT_FALSE(IsZero(1e-9));
    double a = 2.0, b = 2.0;
    EXPECT_EQ(&a, &a);
    EXPECT_EQ(MinDbl(a, b), 2.0);
    EXPECT_EQ(MaxLong(3, -4), 3);
    // IsBetween includes both ends of the range.
    EXPECT_TRUE(IsBetween(5, 5, 9));
    EXPECT_TRUE(IsBetween(9, 5, 9));
    EXPECT_FALSE(IsBetween(10, 5, 9));
    EXPECT_TRUE(IsEven(-4));
    EXPECT_FALSE(IsEven(7));
}

TEST(Numbers, NormAngleFoldsIntoTheOpenPeriodWithoutLooping)
{
    struct Case {
        double x, expected;
    };
    // Results keep the sign of the input and stay strictly inside (-360, 360). 725 gives 5, -190
    // stays -190, and whole multiples give 0.
    const Case cases[] = {{360, 0}, {-360, 0}, {725, 5}, {-190, -190}, {359.5, 359.5}, {720, 0}, {-720, 0}, {0, 0}};
    for (const auto& c : cases) EXPECT_NEAR(NormAngle(c.x, 360), c.expected, 1e-9) << c.x;
    // a huge angle would take |x|/360 rounds of subtraction; it must come back at once
    double huge = NormAngle(1e300, 360);
    EXPECT_GT(huge, -360);
    EXPECT_LT(huge, 360);
    // NaN goes in and comes back out as NaN.
    EXPECT_TRUE(std::isnan(NormAngle(NAN, 360)));
}

TEST(Numbers, UserNumbersFollowTheLocale)
{
    TestPlatform platform;
    platform.locale.Set(",", ".");
    // With a comma as the decimal separator, ValDouble reads 12,5 and -,5. Blank text gives 0.
    EXPECT_DOUBLE_EQ(ValDouble("12,5"), 12.5);
    EXPECT_DOUBLE_EQ(ValDouble("-,5"), -0.5);
    EXPECT_EQ(ValDouble("  "), 0.0);
    // FormatStandard groups thousands with the locale's separator, keeps two decimals and appends
    // the unit: 1234567.891 becomes 1.234.567,89 m.
    EXPECT_EQ(FormatStandard(1234567.891, " m"), "1.234.567,89 m");
    EXPECT_EQ(FormatStandard(-0.5), "-0,50");
    platform.locale.Set(".", ",");
    EXPECT_EQ(FormatStandard(12), "12.00");
}

TEST(Numbers, WholeNumbersAreGroupedByTheLocale)
{
    TestPlatform platform;
    platform.locale.Set(",", ".");
    const std::vector<std::pair<std::int64_t, std::string>> cases = {
        {0, "0"},
        {999, "999"},
        {1234, "1.234"},
        {-1234567, "-1.234.567"},
        {100000, "100.000"},
        {std::numeric_limits<std::int64_t>::min(), "-9.223.372.036.854.775.808"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(FormatInteger(value), text) << value;
    // The group separator may be several bytes long, such as the UTF-8 no-break space.
    platform.locale.Set(".", "\u00a0");
    EXPECT_EQ(FormatInteger(12345), "12\u00a0345");
}

TEST(InputChecker, FiltersAndValidators)
{
    TestPlatform platform;
    platform.locale.Set(",", ".");
    const CInputChecker& c = InputChecker();
    // A rejected key returns 0 and beeps once. Backspace (8) passes through the filter.
    EXPECT_EQ(c.FilterIntPositiv('a'), 0);
    EXPECT_EQ(platform.messages.beeps, 1);
    EXPECT_EQ(c.FilterIntPositiv(8), 8);
    EXPECT_EQ(c.FilterIntPositiv('5'), '5');
    EXPECT_EQ(c.FilterIntPositiv('-'), 0);
    EXPECT_EQ(c.FilterInt('-'), '-');
    // The real filters accept only the locale's decimal separator, here the comma. The positive
    // filters reject the minus.
    EXPECT_EQ(c.FilterReal('.'), 0);
    EXPECT_EQ(c.FilterReal(','), ',');
    EXPECT_EQ(c.FilterReal('-'), '-');
    EXPECT_EQ(c.FilterRealPositiv('-'), 0);

    // isInteger needs at least one digit, allows a minus only as the first character and refuses a
    // plus.
    EXPECT_FALSE(c.isInteger("-"));
    EXPECT_FALSE(c.isInteger(""));
    EXPECT_TRUE(c.isInteger("-12"));
    EXPECT_FALSE(c.isInteger("1-2"));
    EXPECT_FALSE(c.isInteger("+1"));

    EXPECT_FALSE(c.isRealPos("12", 3));

    // A decimal number: after an optional "-", at least one digit, then
    // digits, optionally one decimal separator (the user's) and digits only
    // after it. What begins with the separator is no number, in either locale.
    struct Case {
        const char* text;  // "," stands for the locale's separator
        bool real;
        bool positive;  // isRealPos from the first character
    };
    const Case reals[] = {
        {"", false, false},      {"-", false, false},     {",", false, false},     {"-,", false, false},
        {",5", false, false},    {"-,5", false, false},   {",05", false, false},   {",,5", false, false},
        {"--5", false, false},   {"-5", true, false},     {"5", true, true},       {"0", true, true},
        {"12", true, true},      {"12,", true, true},     {"-1,", true, false},    {"12,5", true, true},
        {"-0,5", true, false},   {"12,50", true, true},   {"007,5", true, true},   {"1,2,3", false, false},
        {"1,,2", false, false},  {"1,-2", false, false},  {"1 000", false, false}, {"+1", false, false},
        {" 1", false, false},    {"1 ", false, false},    {"1-", false, false},    {"1e3", false, false},
    };
    // Every case runs twice, first with a comma and then with a point as the decimal separator.
    // The commas in the texts are replaced by the current separator, and the group separator is
    // set to the other sign.
    for (const char* sep : {",", "."}) {
        platform.locale.Set(sep, sep[0] == ',' ? "." : ",");
        for (const Case& r : reals) {
            std::string text = r.text;
            std::replace(text.begin(), text.end(), ',', sep[0]);
            EXPECT_EQ(c.isReal(text), r.real) << text;
            EXPECT_EQ(c.isRealPos(text, 1), r.positive) << text;
        }
        // the other locale's separator is none here
        EXPECT_FALSE(c.isReal(sep[0] == ',' ? "1.5" : "1,5")) << sep;
    }
}
