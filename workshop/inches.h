#pragma once
// Lengths shown in inches for workshops that measure in them: three
// decimals (a thousandth of an inch, 0.0254 mm, below any cutting
// tolerance), and a scale bar of 4 inches in place of 100 mm.

#include <string>

inline constexpr long double mm_per_inch = 25.4L;  // exact, by definition (1959)
inline constexpr long double scale_bar_inches = 4;

enum class LengthUnit { mm, inch };

// The length in inches with three decimals, "5.283"; the nearest
// thousandth of the exact value, halves to even; -0.000 is written 0.000.
std::string inches_text(long double length_mm);

// The scale bar's length on the page: 100 mm, or 4 in = 101.6 mm.
long double scale_bar_length_mm(LengthUnit unit);
