#pragma once
// Texts and the font of the drawing windows: Windows-1252 texts turned into
// the UTF-8 that Cairo draws, and the sans-serif face that stands in for
// MS Sans Serif.

#include <cairo.h>

#include <string>
#include <string_view>

// The UTF-8 form of a Windows-1252 text; every byte maps to its code point
// (0xB0 to the degree sign U+00B0, 0x80 to the euro sign), the five bytes
// 1252 leaves undefined to the C1 control of the same value.
std::string utf8_from_windows_1252(std::string_view text);

// The first installed of Microsoft Sans Serif, Liberation Sans, Arial and
// DejaVu Sans, as fontconfig lists them; "Sans" (fontconfig's own choice)
// when none is installed. Asks fontconfig once per process, and opens the
// windows' font then (open_drawing_font at 96 dots per inch).
const std::string& drawing_font_family();

// Finds the family and opens the windows' font at the dots per inch, once
// per process. Cairo resolves a family's face for the whole run the first
// time the family is drawn, with that first use's options, so this comes
// before any other text of the family: every text of the run is then drawn
// as the windows draw theirs, whichever picture or file is made first.
const std::string& open_drawing_font(double dots_per_inch);

// Sets the windows' font on a context: the family at 8 points for the dots
// per inch, smoothed in grey with metrics on whole pixels; lines and boxes
// crisp.
void set_drawing_font(cairo_t* cairo, double dots_per_inch);

// The em height in whole pixels of an 8-point font at the given dots per
// inch (96 gives 11): 8/72 inch, rounded like the desktop rounds it.
int drawing_font_pixels(double dots_per_inch);
