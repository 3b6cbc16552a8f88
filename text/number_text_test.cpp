// The console's text helpers: parse_number, first_field, upper_case and the
// plain number text.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "text/number_text.h"

namespace {

struct ParseCase {
    const char* text;
    long double expected;
};

TEST(ParseNumber, ReadsTheNumberAtTheStart) {
    const ParseCase cases[] = {
        {"2.x84", 2},        // the letter ends the scan
        {".28", 0.28L},
        {"18.0", 18},
        {"140", 140},
        {"1e3", 1000},
        {"1E+3", 1000},
        {"1d3", 1000},
        {"1D-2", 0.01L},
        {"-.5", -0.5L},
        {"+7", 7},
        {"12.5GHz", 12.5L},
        {"1 000", 1},        // a blank ends the number
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {".", 0},
        {"e5", 0},           // no digit before the exponent
        {"  12", 12},
        {"\t\r\n 12", 12},
        {"1.2.3", 1.2L},     // a second point ends the scan
        {"5e", 5},           // an exponent letter without digits
        {"3E+x", 3},
        {"&H1F", 31},
        {"&h1f", 31},
        {"&B101", 5},
        {"&O17", 15},
        {"&q17", 15},
        {"&17", 15},         // bare ampersand: octal
        {"&H", 0},
        {"&8", 0},           // 8 is no octal digit
        {"-&H1F", 0},        // the ampersand must lead
        {"0.000", 0},
        {"007", 7},
        {"10,5", 10},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_number(c.text), c.expected);
    }
}

TEST(ParseNumber, CapsTheExponentAt9999) {
    EXPECT_TRUE(std::isinf(parse_number("1e99999")));
    EXPECT_GT(parse_number("1e99999"), 0);
    EXPECT_EQ(parse_number("1e-99999"), 0);
    // 1e4000 / 1e4000: an exponent above 9999 would overflow far sooner.
    EXPECT_EQ(parse_number("1e4000"), std::pow(10.0L, 4000.0L));
    EXPECT_EQ(parse_number("-1e4000"), -std::pow(10.0L, 4000.0L));
}

TEST(ParseNumber, UsesOnlyEighteenSignificantDigits) {
    // The 19th and later digits are dropped but still place the point.
    EXPECT_EQ(parse_number("1234567890123456789"), 1234567890123456780.0L);
    EXPECT_EQ(parse_number("123456789012345678999"), 123456789012345678000.0L);
    EXPECT_EQ(parse_number("1.2345678901234567899"), 123456789012345678.0L / 1e17L);
    // Leading zeros are not significant.
    EXPECT_EQ(parse_number("0.000123456789012345678"), 123456789012345678.0L / 1e21L);
    EXPECT_EQ(parse_number("00000000000000000000042"), 42);
}

TEST(ParseNumber, ValuesRoundToTheNearestFloat) {
    EXPECT_EQ(static_cast<float>(parse_number("0.1")), 0.1f);
    EXPECT_EQ(static_cast<float>(parse_number("9.5")), 9.5f);
    EXPECT_EQ(static_cast<float>(parse_number("22.86")), 22.86f);
    EXPECT_EQ(static_cast<float>(parse_number("299.79")), 299.79f);
}

struct FieldCase {
    const char* line;
    const char* expected;
};

TEST(FirstField, TakesTheTextBeforeTheFirstComma) {
    const FieldCase cases[] = {
        {"10,5", "10"},
        {"   ,", ""},
        {"", ""},
        {"    ", ""},
        {"  12 GHz  ,3", "12 GHz"},
        {"\"a,b\",c", "a,b"},
        {"  \"quoted", "quoted"},    // no closing quote: to the end
        {"\"\"", ""},
        {"9.5 GHz", "9.5 GHz"},
        {"x\"y\",z", "x\"y\""},      // a quote inside is plain text
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(first_field(c.line), c.expected);
    }
}

TEST(FirstField, EndsAtADecimalCommaOnlyWhenADigitFollowsTheComma) {
    const struct {
        const char* line;
        bool expected;
    } cases[] = {
        {"10,5", true},
        {"  20 ,5", true},     // the field's trailing blanks do not matter
        {"   ,5", true},       // an empty field (it reads as 0)
        {"10.5,3", true},
        {"10", false},
        {"10,", false},        // nothing behind the comma
        {"10, 5", false},      // a blank, not a digit
        {"10,,5", false},
        {"10,x", false},
        {"\"10,5\"", false},   // quoted: the comma is inside the field
        {"\"10\",5", false},   // the field ends at its quote
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(first_field_ends_at_decimal_comma(c.line), c.expected);
    }
}

TEST(UpperCase, MapsLowerCaseLettersOfWindows1252) {
    EXPECT_EQ(upper_case("o"), "O");
    EXPECT_EQ(upper_case("pyramidal 10 ghz!"), "PYRAMIDAL 10 GHZ!");
    EXPECT_EQ(upper_case("\xe9\xe0\xfe\xf7\xff\x9a\x9c\x9e"), "\xc9\xc0\xde\xf7\x9f\x8a\x8c\x8e");  // é à þ ÷ ÿ š œ ž
    EXPECT_EQ(upper_case("\xdf\xb5\xb0"), "\xdf\xb5\xb0");  // ß µ ° have no upper case in 1252
    EXPECT_EQ(upper_case(std::string("\0H", 2)), std::string("\0H", 2));  // a key without a character
    EXPECT_EQ(upper_case(""), "");
}

struct NumberTextCase {
    long double value;
    const char* expected;
};

TEST(PlainNumberText, WritesSignPlaceDigitsAndABlank) {
    const NumberTextCase cases[] = {
        {1.7L, " 1.7 "},
        {140, " 140 "},
        {0.5L, " .5 "},
        {-2.25L, "-2.25 "},
        {1.12f, " 1.12 "},        // the float 1.12000000476837 has 7 digits 1.120000
        {18, " 18 "},
        {0, " 0 "},
        {-0.0L, " 0 "},
        {-0.03125L, "-.03125 "},
        {1234567, " 1234567 "},
        {9999999.4L, " 9999999 "},
        {0.0000001L, " .0000001 "},
        {0.1234567L, " .1234567 "},
        {3.14159265358979L, " 3.141593 "},
        {299.79f, " 299.79 "},
        {0.029979f, " .029979 "},
        {100, " 100 "},
        {-1e6L, "-1000000 "},
    };
    for (const NumberTextCase& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(plain_number_text(c.value), c.expected);
    }
}

TEST(PlainNumberText, UsesTheExponentFormOutsideThePlainRange) {
    const NumberTextCase cases[] = {
        {12345678, " 1.234568E+07 "},
        {9999999.5L, " 1E+07 "},          // rounding carries into an eighth digit
        {1e7L, " 1E+07 "},
        {-2.5e10L, "-2.5E+10 "},
        {0.00000015L, " 1.5E-07 "},       // the last digit 8 places after the point
        {1e-20L, " 1E-20 "},
        {1.5e300L, " 1.5E+300 "},
        {1e-300L, " 1E-300 "},
    };
    for (const NumberTextCase& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(plain_number_text(c.value), c.expected);
    }
}

TEST(PlainNumberText, WritesInfinitiesAndNaN) {
    const long double infinity = std::numeric_limits<long double>::infinity();
    EXPECT_EQ(plain_number_text(infinity), " inf ");
    EXPECT_EQ(plain_number_text(-infinity), "-inf ");
    EXPECT_EQ(plain_number_text(std::numeric_limits<long double>::quiet_NaN()), " nan ");
}

TEST(PlainNumberText, HonoursTheNumberOfDigits) {
    EXPECT_EQ(plain_number_text(3.14159265358979323846L, 15), " 3.14159265358979 ");
    EXPECT_EQ(plain_number_text(0.1f, 15), " .100000001490116 ");
    EXPECT_EQ(plain_number_text(123456789012345.0L, 15), " 123456789012345 ");
    EXPECT_EQ(plain_number_text(1234567890123456.0L, 15), " 1.23456789012346E+15 ");
    EXPECT_EQ(plain_number_text(2.5L, 1), " 2 ");   // ties go to even
    EXPECT_EQ(plain_number_text(25, 1), " 2E+01 ");
}

}  // namespace
