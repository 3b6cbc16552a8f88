#include "text/number_text.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "text/text_1252.h"

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The value of c as a digit of the base, or -1.
int digit_value(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9') value = c - '0';
    else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    return value < base ? value : -1;
}

// 10 to the power, in extended precision; exact up to 10^27.
long double power_of_ten(int exponent) { return std::pow(10.0L, static_cast<long double>(exponent)); }

// "&H1F", "&B101", "&O17", "&17": the whole number in that base after the
// ampersand. `text` starts at the ampersand.
long double parse_based_number(std::string_view text) {
    std::size_t i = 1;
    int base = 8;
    if (i < text.size()) {
        char letter = text[i];
        if (letter == 'H' || letter == 'h') base = 16, ++i;
        else if (letter == 'B' || letter == 'b') base = 2, ++i;
        else if (letter == 'O' || letter == 'o' || letter == 'Q' || letter == 'q') base = 8, ++i;
    }
    long double value = 0;
    for (; i < text.size() && digit_value(text[i], base) >= 0; ++i) value = value * base + digit_value(text[i], base);
    return value;
}

}  // namespace

std::string first_field(std::string_view line) {
    std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    if (line[start] == '"') {
        std::string_view rest = line.substr(start + 1);
        return std::string(rest.substr(0, rest.find('"')));
    }
    std::string_view field = line.substr(start, line.find(',', start) - start);
    std::size_t end = field.find_last_not_of(' ');
    return std::string(field.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

bool first_field_ends_at_decimal_comma(std::string_view line) {
    std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos || line[start] == '"') return false;
    std::size_t comma = line.find(',', start);
    return comma != std::string_view::npos && comma + 1 < line.size() && line[comma + 1] >= '0' &&
           line[comma + 1] <= '9';
}

// The scan, in steps:
// 1. skip blanks, tabs, CR and LF; an ampersand leads to a whole number in
//    another base;
// 2. an optional sign, then digits with at most one point; of the digits the
//    first 18 significant ones make an integer, and `scale` counts the power
//    of ten that the point (and any dropped integer digits) give;
// 3. an optional exponent letter E, e, D or d, an optional sign and digits,
//    its magnitude capped at 9999;
// 4. the integer times 10^(scale + exponent) in extended precision, signed.
long double parse_number(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
    if (i == text.size()) return 0;
    if (text[i] == '&') return parse_based_number(text.substr(i));

    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';

    std::uint64_t mantissa = 0;
    int significant_digits = 0;
    bool any_digit = false;
    bool after_point = false;
    long scale = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c == '.') {
            if (after_point) break;
            after_point = true;
            continue;
        }
        if (!is_digit(c)) break;
        any_digit = true;
        int digit = c - '0';
        if (significant_digits == 0 && digit == 0) {
            if (after_point) --scale;  // a leading zero only moves the point
        } else if (significant_digits < 18) {
            mantissa = mantissa * 10 + digit;
            ++significant_digits;
            if (after_point) --scale;
        } else if (!after_point) {
            ++scale;  // a dropped integer digit still counts for the point
        }
    }
    if (!any_digit) return 0;

    long exponent = 0;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        ++i;
        bool exponent_negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponent_negative = text[i++] == '-';
        for (; i < text.size() && is_digit(text[i]); ++i) exponent = std::min(exponent * 10 + (text[i] - '0'), 9999L);
        if (exponent_negative) exponent = -exponent;
    }
    if (mantissa == 0) return 0;

    long power = scale + exponent;
    long double value = static_cast<long double>(mantissa);
    // A negative power divides by the exact 10^n where it can, which is
    // closer than multiplying by an inexact 10^-n.
    // Powers below 10^-4000 go in two steps, as 10^4933 would overflow while
    // the quotient still has a value (down to about 1e-4951).
    if (power >= 0) {
        value *= power_of_ten(static_cast<int>(power));
    } else {
        if (power < -4000) value /= power_of_ten(4000), power += 4000;
        value /= power_of_ten(static_cast<int>(-power));
    }
    return negative ? -value : value;
}

std::string upper_case(std::string_view text) { return upper_case_1252(text); }

// The text, in steps:
// 1. infinities and NaN are "inf", "-inf" and "nan" in the sign place form;
// 2. the value is rounded to `digits` significant digits by printf's exact
//    decimal conversion, trailing zeros dropped;
// 3. when at most `digits` digits stand before the point and the last
//    significant digit lies at most `digits` places after it, the plain form:
//    "1.7", "140", ".5"; otherwise one digit, the point and the rest, then
//    "E" and the signed exponent of at least two digits: "1.234568E+07".
std::string plain_number_text(long double number, int digits) {
    assert(digits >= 1 && digits <= 30);
    std::string sign = std::signbit(number) && number != 0 && !std::isnan(number) ? "-" : " ";
    if (std::isnan(number)) return " nan ";
    if (std::isinf(number)) return sign + "inf ";
    if (number == 0) return " 0 ";

    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*Le", digits - 1, std::fabs(number));
    // buffer: d.ddddde+XX
    std::string text(buffer);
    std::size_t e_at = text.find('e');
    int exponent = std::atoi(text.c_str() + e_at + 1);
    std::string significant;
    for (std::size_t k = 0; k < e_at; ++k)
        if (text[k] != '.') significant.push_back(text[k]);
    while (significant.size() > 1 && significant.back() == '0') significant.pop_back();
    const int count = static_cast<int>(significant.size());
    const int last_place = exponent - (count - 1);  // power of ten of the last digit

    std::string body;
    if (exponent < digits && -last_place <= digits) {
        if (exponent < 0) {
            body.push_back('.');
            body.append(static_cast<std::size_t>(-exponent - 1), '0');
            body += significant;
        } else if (count <= exponent + 1) {
            body = significant;
            body.append(static_cast<std::size_t>(exponent + 1 - count), '0');
        } else {
            body = significant.substr(0, exponent + 1);
            body.push_back('.');
            body += significant.substr(exponent + 1);
        }
    } else {
        body = significant.substr(0, 1);
        if (count > 1) {
            body.push_back('.');
            body += significant.substr(1);
        }
        char exponent_text[16];
        std::snprintf(exponent_text, sizeof exponent_text, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        body += exponent_text;
    }
    return sign + body + " ";
}
