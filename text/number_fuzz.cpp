// Fuzzes the reading of a typed answer: first_field, then parse_number, on
// arbitrary bytes. Besides running clean under the sanitizers, the number
// read must keep to what the scan promises for any text.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "text/number_text.h"

namespace {

// Stops the run with libFuzzer's crash report when a promise is broken.
void require(bool holds) {
    if (!holds) std::abort();
}

bool same_number(long double a, long double b) {
    return a == b && std::signbit(a) == std::signbit(b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view line(reinterpret_cast<const char*>(data), size);
    std::string field = first_field(line);
    long double value = parse_number(field);

    // The field is a part of the line and never longer than it.
    require(field.size() <= line.size());
    require(line.find(field) != std::string_view::npos);
    // A number, never an undefined value; an infinity only from an exponent
    // (the capped exponent 9999 overflows even extended precision).
    require(!std::isnan(value));
    // The scan stops at the first character that cannot continue a number:
    // a letter that no number has after its end changes nothing.
    require(same_number(parse_number(field + "x"), value));
    // The sign comes last: a minus before an unsigned number negates it.
    if (!field.empty() && ((field[0] >= '0' && field[0] <= '9') || field[0] == '.'))
        require(same_number(parse_number("-" + field), -value) || value == 0);
    return 0;
}
