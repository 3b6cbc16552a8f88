#pragma once
// Texts and the font of the drawing windows: Windows-1252 texts turned into
// the UTF-8 that Cairo draws, and the sans-serif face that stands in for
// MS Sans Serif.

#include <string>
#include <string_view>

// The UTF-8 form of a Windows-1252 text; every byte maps to its code point
// (0xB0 to the degree sign U+00B0, 0x80 to the euro sign), the five bytes
// 1252 leaves undefined to the C1 control of the same value.
std::string utf8_from_windows_1252(std::string_view text);

// The first installed of Microsoft Sans Serif, Liberation Sans, Arial and
// DejaVu Sans, as fontconfig lists them; "Sans" (fontconfig's own choice)
// when none is installed. Asks fontconfig once per process.
const std::string& drawing_font_family();

// The em height in whole pixels of an 8-point font at the given dots per
// inch (96 gives 11): 8/72 inch, rounded like the desktop rounds it.
int drawing_font_pixels(double dots_per_inch);
