// Windows-1252 to UTF-8, and the choice of the windows' font.
#include "drawing/surface_text.h"

#include <fontconfig/fontconfig.h>

#include <cmath>
#include <mutex>

#include "text/text_1252.h"

namespace {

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
        char32_t c = code_point_from_1252(byte);
        // Unlike the console, the windows keep the control characters and
        // the five undefined bytes as the code points of the same value.
        if (c == 0xFFFD) c = byte;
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
