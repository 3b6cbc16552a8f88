#pragma once
// Report masks: a text in which runs of '#' (with at most one '.') mark the
// numeric fields that format_mask fills with values, left to right. Masks
// and results are Windows-1252 text; the degree sign is one byte, 0xB0.

#include <initializer_list>
#include <string>
#include <string_view>

// The degree sign in Windows-1252, for use in masks: "###.#" DEGREE_SIGN.
#define DEGREE_SIGN "\xB0"

std::string format_mask(std::string_view mask, std::initializer_list<long double> values);
