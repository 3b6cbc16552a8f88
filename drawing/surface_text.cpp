// Windows-1252 to UTF-8, and the choice of the windows' font.
#include "drawing/surface_text.h"

#include <fontconfig/fontconfig.h>

#include <cmath>
#include <mutex>

namespace {

// Code points of the bytes 0x80 to 0x9F; the undefined five keep their value.
constexpr char16_t high_1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// True when fontconfig lists a face whose family is exactly `family`
// (a listing, unlike a match, never substitutes another face).
bool font_family_installed(const char* family) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    bool installed = fonts != nullptr && fonts->nfont > 0;
    if (fonts != nullptr) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return installed;
}

}  // namespace

std::string utf8_from_windows_1252(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (char ch : text) {
        unsigned char byte = static_cast<unsigned char>(ch);
        char32_t c = byte >= 0x80 && byte < 0xA0 ? high_1252[byte - 0x80] : byte;
        append_utf8(out, c);
    }
    return out;
}

const std::string& drawing_font_family() {
    static std::once_flag once;
    static std::string family;
    std::call_once(once, [] {
        family = "Sans";
        if (!FcInit()) return;
        for (const char* candidate :
             {"Microsoft Sans Serif", "Liberation Sans", "Arial", "DejaVu Sans"}) {
            if (font_family_installed(candidate)) {
                family = candidate;
                return;
            }
        }
    });
    return family;
}

int drawing_font_pixels(double dots_per_inch) {
    long pixels = std::lround(8.0 * dots_per_inch / 72.0);
    return pixels < 1 ? 1 : static_cast<int>(pixels);
}
