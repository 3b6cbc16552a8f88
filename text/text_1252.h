#pragma once
// Windows-1252, the character set of every text inside the program, and its
// conversion to and from the UTF-8 of terminals and transcripts.

#include <string>
#include <string_view>

// The Unicode code point that the 1252 byte stands for on screen. Bytes that
// 1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) and the control
// characters 0x00 to 0x1F and 0x7F have no glyph: they are shown as U+FFFD,
// so that no control character ever reaches a terminal.
char32_t code_point_from_1252(unsigned char byte);

// The 1252 byte of a code point, or -1 when 1252 has no such character
// (and for the control characters, which are never text).
int byte_1252_from_code_point(char32_t code_point);

// Appends the UTF-8 form of a code point (0 to 0x10FFFF).
void append_utf8(std::string& out, char32_t code_point);

// Each lower-case letter of a 1252 text replaced by its upper-case form by
// the simple Unicode case mapping where 1252 holds that form (ÿ becomes Ÿ,
// š becomes Š; ß and µ have none in 1252 and stay); everything else unchanged.
std::string upper_case_1252(std::string_view text);
