#pragma once
// The text helpers of the dialogue and the drawings, pure: the first field
// of a typed line, the number at the start of a text, upper case, and the
// plain text form of a number.

#include <string>
#include <string_view>

std::string first_field(std::string_view line);
// Whether the first field of the line ends at a comma with a digit right
// behind it, as a decimal comma would end it ("10,5"); a quoted field never
// does.
bool first_field_ends_at_decimal_comma(std::string_view line);
long double parse_number(std::string_view text);
std::string upper_case(std::string_view text);

// print_number's plain form: sign place, the value rounded to `digits`
// significant digits without trailing zeros or a leading 0 before the point,
// one trailing blank. The drawing surface writes numbers with 15 digits.
std::string plain_number_text(long double number, int digits = 7);
