#include "workshop/inches.h"

#include <cstdio>

std::string inches_text(long double length_mm) {
    char buffer[64];
    // printf rounds the exact binary value to the nearest, ties to even.
    std::snprintf(buffer, sizeof buffer, "%.3Lf", length_mm / mm_per_inch);
    const std::string text = buffer;
    return text == "-0.000" ? "0.000" : text;
}

long double scale_bar_length_mm(LengthUnit unit) {
    return unit == LengthUnit::inch ? scale_bar_inches * mm_per_inch : 100;
}
