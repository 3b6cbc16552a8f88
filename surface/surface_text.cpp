// Windows-1252 to UTF-8, and the choice of the windows' font and its opening.
#include "surface/surface_text.h"

#include <fontconfig/fontconfig.h>

#include <cmath>
#include <mutex>

#include "text/text_1252.h"

namespace {

// The windows' face, held for the run so that its resolution stays.
cairo_font_face_t* windows_face = nullptr;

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

void select_drawing_font(cairo_t* cairo, const std::string& family, double dots_per_inch) {
    cairo_set_antialias(cairo, CAIRO_ANTIALIAS_NONE);
    cairo_select_font_face(cairo, family.c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cairo, drawing_font_pixels(dots_per_inch));
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(cairo, options);
    cairo_font_options_destroy(options);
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

const std::string& open_drawing_font(double dots_per_inch) {
    static std::once_flag once;
    static std::string family;
    std::call_once(once, [&] {
        family = "Sans";
        if (FcInit()) {
            for (const char* candidate :
                 {"Microsoft Sans Serif", "Liberation Sans", "Arial", "DejaVu Sans"}) {
                if (font_family_installed(candidate)) {
                    family = candidate;
                    break;
                }
            }
        }
        // The face resolved the windows' way: a context on an image surface
        // would ask for it with these options (the surface's hinted metrics,
        // the windows' grey smoothing), without a transformation. No
        // surface is made, so that the saved files' surface numbers stay
        // as they were.
        cairo_font_face_t* face =
            cairo_toy_font_face_create(family.c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_matrix_t size, identity;
        cairo_matrix_init_scale(&size, drawing_font_pixels(dots_per_inch), drawing_font_pixels(dots_per_inch));
        cairo_matrix_init_identity(&identity);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
        cairo_scaled_font_t* font = cairo_scaled_font_create(face, &size, &identity, options);
        cairo_text_extents_t text;
        cairo_scaled_font_text_extents(font, "0123456789.,-+= ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz()\u00b0", &text);
        cairo_scaled_font_destroy(font);
        cairo_font_options_destroy(options);
        windows_face = face;
    });
    return family;
}

const std::string& drawing_font_family() { return open_drawing_font(96); }

void set_drawing_font(cairo_t* cairo, double dots_per_inch) {
    select_drawing_font(cairo, open_drawing_font(dots_per_inch), dots_per_inch);
}

int drawing_font_pixels(double dots_per_inch) {
    long pixels = std::lround(8.0 * dots_per_inch / 72.0);
    return pixels < 1 ? 1 : static_cast<int>(pixels);
}
