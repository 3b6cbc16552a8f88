#include "text/format_mask.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace {

// One numeric field of a mask: '#' before the point, '#' after it.
struct Field {
    std::size_t length = 0;       // characters of the mask it covers
    int integer_places = 0;       // i
    int fraction_places = 0;      // f
    bool has_point = false;
    int width() const { return integer_places + fraction_places + (has_point ? 1 : 0); }
};

// The field that starts at `position`, or a field of length 0 when the
// character there is literal text. A field starts at '#' or at a '.' that a
// '#' follows; it takes every following '#' and the first '.'.
Field field_at(std::string_view mask, std::size_t position) {
    Field field;
    if (position >= mask.size()) return field;
    char first = mask[position];
    bool starts = first == '#' ||
                  (first == '.' && position + 1 < mask.size() && mask[position + 1] == '#');
    if (!starts) return field;
    std::size_t end = position;
    while (end < mask.size()) {
        char c = mask[end];
        if (c == '#') {
            if (field.has_point) ++field.fraction_places;
            else ++field.integer_places;
        } else if (c == '.' && !field.has_point) {
            field.has_point = true;
        } else {
            break;
        }
        ++end;
    }
    field.length = end - position;
    return field;
}

// A non-negative finite magnitude as 18 significant decimal digits, rounded
// to nearest with ties to even: magnitude = d0.d1d2...d17 * 10^exponent.
// Zero has 18 zero digits and exponent 0.
struct Decimal18 {
    static constexpr int digit_count = 18;
    std::string digits;
    int exponent = 0;
    bool is_zero() const { return digits[0] == '0'; }
    // Digits before the point of the unrounded decimal: 0 below 1.
    int integer_digit_count() const { return is_zero() || exponent < 0 ? 0 : exponent + 1; }
    // The digit with place value 10^(exponent - k); 0 past the 18 digits.
    char digit(long k) const { return k >= 0 && k < digit_count ? digits[k] : '0'; }
};

Decimal18 to_decimal18(long double magnitude) {
    assert(magnitude >= 0 && std::isfinite(magnitude));
    // glibc's printf converts exactly and rounds the last digit to nearest
    // with ties to even, which is the rounding wanted here.
    char text[64];
    std::snprintf(text, sizeof text, "%.17Le", magnitude);
    Decimal18 decimal;
    for (const char* p = text; *p != '\0' && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') decimal.digits += *p;
    const char* e = text;
    while (*e != '\0' && *e != 'e') ++e;
    decimal.exponent = *e == 'e' ? std::atoi(e + 1) : 0;
    decimal.digits.resize(Decimal18::digit_count, '0');
    if (decimal.is_zero()) decimal.exponent = 0;
    return decimal;
}

// The first `kept` digits of the decimal (zeros past its 18), rounded to
// nearest on the digits dropped, ties to even. `kept` may be 0 or negative:
// then nothing is kept and the result is "" or, when the value rounds up to
// one unit of the last kept place, "1". A carry out of the first digit
// yields one digit more ("999" rounds up to "1000").
std::string round_digits(const Decimal18& decimal, long kept) {
    std::string result;
    if (kept > 0) {
        result.reserve(static_cast<std::size_t>(kept) + 1);
        for (long k = 0; k < kept; ++k) result += decimal.digit(k);
    }
    if (kept < 0 || kept >= Decimal18::digit_count) return result;
    // Compare the dropped digits with one half: a 5 followed only by zeros.
    char first_dropped = decimal.digit(kept);
    bool rest_zero = true;
    for (long k = kept + 1; k < Decimal18::digit_count; ++k)
        if (decimal.digit(k) != '0') rest_zero = false;
    bool round_up;
    if (first_dropped > '5') round_up = true;
    else if (first_dropped < '5') round_up = false;
    else if (!rest_zero) round_up = true;
    else round_up = !result.empty() && (result.back() - '0') % 2 == 1;
    if (!round_up) return result;
    std::size_t position = result.size();
    while (position > 0) {
        --position;
        if (result[position] != '9') {
            ++result[position];
            return result;
        }
        result[position] = '0';
    }
    result.insert(result.begin(), '1');
    return result;
}

// The text for an infinite or undefined value.
std::string special_text(long double value) {
    if (std::isnan(value)) return "nan";
    return value < 0 ? "-inf" : "inf";
}

// Fixed notation: sign, integer part, point and exactly f fraction digits.
std::string fixed_text(const Decimal18& decimal, bool negative, int integer_places,
                       const Field& field) {
    int f = field.fraction_places;
    // The magnitude in units of 10^-f.
    std::string units;
    if (f == 0 && decimal.exponent == -1 && !decimal.is_zero() && decimal.digits[0] >= '5') {
        units = "1";  // from 0.5 up to 1 in a field without fraction digits: 1
    } else {
        units = round_digits(decimal, static_cast<long>(decimal.exponent) + f + 1);
    }
    std::size_t first_nonzero = units.find_first_not_of('0');
    units = first_nonzero == std::string::npos ? std::string() : units.substr(first_nonzero);
    if (units.size() < static_cast<std::size_t>(f) + 1)
        units.insert(0, static_cast<std::size_t>(f) + 1 - units.size(), '0');
    std::string integer_part = units.substr(0, units.size() - static_cast<std::size_t>(f));
    std::string fraction_part = units.substr(units.size() - static_cast<std::size_t>(f));
    if (integer_part == "0" && integer_places == 0) integer_part.clear();
    std::string text = negative ? "-" : "";
    text += integer_part;
    if (field.has_point) {
        text += '.';
        text += fraction_part;
    }
    return text;
}

// Exponent notation: sign, integer_places leading digits (one when the field
// has no digit place left at all), point and f fraction digits, then E, the
// exponent's sign and at least two exponent digits.
std::string exponent_text(const Decimal18& decimal, bool negative, int integer_places,
                          const Field& field) {
    int f = field.fraction_places;
    int shown_integer = integer_places + f > 0 ? integer_places : 1;
    long significant = static_cast<long>(shown_integer) + f;
    std::string digits = round_digits(decimal, significant);
    long exponent = decimal.exponent;
    if (static_cast<long>(digits.size()) > significant) {  // carried into a new digit
        digits.pop_back();
        ++exponent;
    }
    // value = digits * 10^(exponent - significant + 1) = mantissa * 10^scale
    long scale = decimal.is_zero() ? 0 : exponent - (shown_integer - 1);
    std::string text = negative ? "-" : "";
    text.append(digits, 0, static_cast<std::size_t>(shown_integer));
    if (field.has_point) {
        text += '.';
        text.append(digits, static_cast<std::size_t>(shown_integer), std::string::npos);
    }
    char exponent_part[32];
    std::snprintf(exponent_part, sizeof exponent_part, "E%c%02ld", scale < 0 ? '-' : '+',
                  std::labs(scale));
    text += exponent_part;
    return text;
}

// The value's text for the field, placed: right-aligned with spaces when it
// fits the width, or the whole text when it is longer (the field widens).
// The exponent part of exponent notation always widens the field.
std::string format_field(const Field& field, long double value) {
    std::string text;
    int width = field.width();
    if (!std::isfinite(value)) {
        text = special_text(value);
    } else {
        bool negative = value < 0;  // -0 is not below zero
        // A minus sign takes one of the integer places.
        int integer_places = negative ? std::max(field.integer_places - 1, 0) : field.integer_places;
        Decimal18 decimal = to_decimal18(std::fabs(value));
        if (decimal.integer_digit_count() + static_cast<long>(field.fraction_places) > 19) {
            text = exponent_text(decimal, negative, integer_places, field);
            width += static_cast<int>(text.size() - text.find('E'));
        } else {
            text = fixed_text(decimal, negative, integer_places, field);
        }
    }
    if (text.size() < static_cast<std::size_t>(width))
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

}  // namespace

std::string format_mask_values(std::string_view mask, std::span<const long double> values) {
    // 1. A mask without a field is all literal text.
    bool has_field = false;
    for (std::size_t position = 0; position < mask.size() && !has_field; ++position)
        has_field = field_at(mask, position).length > 0;
    if (!has_field) return std::string(mask);

    // 2. Copy literal text, fill each field with the next value; at the end
    //    of the mask start again while values remain. Stop at a field that
    //    has no value left, or at the end of the mask.
    std::string result;
    std::size_t next_value = 0;
    std::size_t position = 0;
    for (;;) {
        if (position == mask.size()) {
            if (next_value == values.size()) break;
            position = 0;
        }
        Field field = field_at(mask, position);
        if (field.length == 0) {
            result += mask[position];
            ++position;
            continue;
        }
        if (next_value == values.size()) break;
        result += format_field(field, values[next_value]);
        ++next_value;
        position += field.length;
    }
    return result;
}

std::size_t mask_field_count(std::string_view mask) {
    std::size_t count = 0;
    for (std::size_t position = 0; position < mask.size();) {
        const std::size_t length = field_at(mask, position).length;
        count += length > 0;
        position += length > 0 ? length : 1;
    }
    return count;
}

std::string format_mask(std::string_view mask, std::initializer_list<long double> values) {
    assert(values.size() == mask_field_count(mask));
    return format_mask_values(mask, std::span<const long double>(values.begin(), values.size()));
}
