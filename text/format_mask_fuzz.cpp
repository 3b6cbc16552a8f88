// Fuzzes format_mask with arbitrary masks and values: NaN, both
// infinities, 1e+-300, denormals, negative zero, the extremes of extended
// precision and any double. The first byte chooses between two checks:
// - an arbitrary mask with up to eight values: clean under the sanitizers
//   and a result of bounded length;
// - a single field of i '#', an optional point and f '#': the text read
//   back as a number is the value within half a unit of the last digit
//   shown (the field's, or the exponent form's).
#include <fuzzer/FuzzedDataProvider.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "text/format_mask.h"
#include "text/number_text.h"

namespace {

// The case being checked, printed when a check fails.
std::string current_case;

void require(bool holds) {
    if (holds) return;
    std::fprintf(stderr, "format_mask_fuzz: %s\n", current_case.c_str());
    std::abort();
}

constexpr long double special_values[] = {
    std::numeric_limits<long double>::quiet_NaN(),
    -std::numeric_limits<long double>::quiet_NaN(),
    std::numeric_limits<long double>::infinity(),
    -std::numeric_limits<long double>::infinity(),
    1e300L, -1e300L, 1e-300L, -1e-300L,
    4.9406564584124654e-324L,          // the smallest double denormal
    -4.9406564584124654e-324L,
    1.401298464e-45L,                  // the smallest float denormal
    LDBL_TRUE_MIN, -LDBL_TRUE_MIN, LDBL_MAX, -LDBL_MAX, LDBL_MIN,
    FLT_MAX, -FLT_MAX, DBL_MAX,
    0.0L, -0.0L, 0.5L, -0.5L, 2.5L, 1.25L, 2.75L, 12.5L, 13.5L, 0.125L,
    -0.04L, 99.96L, 9.9996L, 1.23456789e20L, 1e20L, 1e18L, 999999999999999999.5L,
    9.5e18L, -9.5e18L, 1e19L, 18446744073709551615.0L, 1e4000L, 1e-4000L,
};

long double next_value(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange<int>(0, 2)) {
        case 0: return in.PickValueInArray(special_values);
        case 1: {
            std::uint64_t bits = in.ConsumeIntegral<std::uint64_t>();
            double value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
        default:  // a double scaled far into extended precision's range
            return std::ldexp(static_cast<long double>(in.ConsumeFloatingPoint<double>()),
                              in.ConsumeIntegralInRange<int>(-16000, 16000));
    }
}

// The decimal exponent of an exponent-form text ("1234.6E+17"), or 0.
int exponent_of(const std::string& text) {
    std::size_t at = text.find('E');
    return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + 1);
}

void check_one_field(FuzzedDataProvider& in) {
    const int integer_places = in.ConsumeIntegralInRange<int>(0, 8);
    const bool has_point = in.ConsumeBool();
    const int fraction_places = in.ConsumeIntegralInRange<int>(has_point && integer_places == 0 ? 1 : 0, 8);
    if (integer_places == 0 && !has_point) return;  // no field
    std::string mask(static_cast<std::size_t>(integer_places), '#');
    if (has_point) mask += "." + std::string(static_cast<std::size_t>(fraction_places), '#');
    const long double value = next_value(in);
    const int f = has_point ? fraction_places : 0;

    std::string text = format_mask(mask, {value});
    char described[64];
    std::snprintf(described, sizeof described, "%.21Lg", value);
    current_case = "mask \"" + mask + "\" value " + described + " gives \"" + text + "\"";
    // Right-aligned in the field, or the field grown to the text.
    require(text.size() >= mask.size());
    require(text.find('#') == std::string::npos);
    if (std::isnan(value)) {
        require(text.find("nan") != std::string::npos);
        return;
    }
    if (std::isinf(value)) {
        require(text.find(value < 0 ? "-inf" : "inf") != std::string::npos);
        return;
    }
    std::size_t start = text.find_first_not_of(' ');
    require(start != std::string::npos);
    require(start == 0 || text.size() == mask.size());  // spaces only to fill the field
    const std::string shown = text.substr(start);
    // The minus sign stands for a value below zero, rounded or not.
    require((shown[0] == '-') == (value < 0));
    const long double back = parse_number(shown);
    // Near the top of extended precision the shown digits may round above
    // its largest value, and read back as an infinity.
    if (std::isinf(back) && std::fabs(value) > LDBL_MAX / 2) return;
    const long double unit = std::pow(10.0L, static_cast<long double>(exponent_of(shown) - f));
    long digits = 0;
    for (char c : shown) digits += (c >= '0' && c <= '9') ? 1 : 0;
    // parse_number keeps 18 significant digits: a 19th costs up to a unit.
    long double tolerance = 0.5L * unit + std::fabs(value) * 1e-17L + (digits > 18 ? unit : 0);
    require(std::fabs(back - value) <= tolerance);
}

void check_any_mask(FuzzedDataProvider& in) {
    const std::size_t count = in.ConsumeIntegralInRange<std::size_t>(0, 8);
    std::vector<long double> values;
    for (std::size_t k = 0; k < count; ++k) values.push_back(next_value(in));
    const std::string mask = in.ConsumeRemainingBytesAsString();
    const std::string text = format_mask_values(mask, values);
    // Each value's text is at most its field, a sign, 19 digits and an
    // exponent; a mask without fields comes back as it is.
    require(text.size() <= (mask.size() + 40) * (count + 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    if (in.ConsumeBool()) check_one_field(in);
    else check_any_mask(in);
    return 0;
}
