#include "text/user_lengths.h"

#include <cmath>
#include <cstdio>

std::string inches_text(long double length_mm) {
    char buffer[64];
    // printf rounds the exact binary value to the nearest, ties to even.
    std::snprintf(buffer, sizeof buffer, "%.3Lf", length_mm / mm_per_inch);
    const std::string text = buffer;
    return text == "-0.000" ? "0.000" : text;
}

std::string length_text(long double length_mm, LengthUnit unit) {
    if (unit == LengthUnit::inch) return inches_text(length_mm);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1Lf", std::isfinite(length_mm) ? length_mm : 0.0L);
    return std::string(buffer) == "-0.0" ? "0.0" : buffer;
}

const char* length_unit_text(LengthUnit unit) { return unit == LengthUnit::inch ? " in" : " mm"; }

std::string length_with_unit(long double length_mm, LengthUnit unit) {
    return length_text(length_mm, unit) + length_unit_text(unit);
}

std::string length_or_none(const std::optional<double>& metres, LengthUnit unit) {
    if (!metres || !std::isfinite(*metres)) return "none";
    // Taken as millimetres in the analysis's own precision, then written.
    return length_with_unit(static_cast<long double>(*metres * 1000), unit);
}
