#pragma once
// A length as the user reads it, in every saved file and report: millimetres
// with one decimal, or, for workshops that measure in inches, inches with
// three (a thousandth of an inch, 0.0254 mm, below any cutting tolerance).
// The console's design reports keep their own masks; the templates, the
// model notes, the build sheet, the analysis and the subcommands' reports
// write lengths through these.

#include <optional>
#include <string>

inline constexpr long double mm_per_inch = 25.4L;  // exact, by definition (1959)

enum class LengthUnit { mm, inch };

// The length in inches with three decimals, "5.283"; the nearest
// thousandth of the exact value, halves to even; -0.000 is written 0.000.
std::string inches_text(long double length_mm);

// Millimetres with one decimal, "163.4", or inches with three, "6.433";
// -0.0 is written 0.0, and a length that is not finite 0.0.
std::string length_text(long double length_mm, LengthUnit unit);
// The same with its unit: "163.4 mm", "6.433 in".
std::string length_with_unit(long double length_mm, LengthUnit unit);
// " mm" or " in", as written after a length.
const char* length_unit_text(LengthUnit unit);

// A length the analysis may not have, given in metres: "12.3 mm", or
// "none" when it has none or it is not finite.
std::string length_or_none(const std::optional<double>& metres, LengthUnit unit);
