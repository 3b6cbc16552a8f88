#pragma once
// Report masks: a text in which runs of '#' (with at most one '.') mark the
// numeric fields that format_mask fills with values, left to right. Masks
// and results are Windows-1252 text; the degree sign is one byte, 0xB0.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

// The degree sign in Windows-1252, for use in masks: "###.#" DEGREE_SIGN.
#define DEGREE_SIGN "\xB0"

// The mask with each field filled by the next value. Accepts any mask and
// any values (infinities show as inf or -inf, undefined values as nan). With
// more values than fields the mask starts again for the extra values; with
// fewer, the text ends before the first field left without a value. A mask
// without fields is returned as it is.
std::string format_mask_values(std::string_view mask, std::span<const long double> values);

// The same for the program's own masks, which have exactly one value for
// each field (asserted).
std::string format_mask(std::string_view mask, std::initializer_list<long double> values);

// The number of numeric fields of the mask.
std::size_t mask_field_count(std::string_view mask);
