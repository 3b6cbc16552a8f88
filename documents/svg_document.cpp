#include "documents/svg_document.h"

#include <cstdint>
#include <cstdio>

namespace {

cairo_status_t append_to_string(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string xml_escaped(std::string_view utf8) {
    std::string out;
    for (char c : utf8) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) out += ' ';
                else out += c;
        }
    }
    return out;
}

std::string svg_rgb(Color color) {
    const std::uint32_t bits = static_cast<std::uint32_t>(color) & 0xFFFFFF;
    char text[32];
    std::snprintf(text, sizeof text, "rgb(%u,%u,%u)", bits & 0xFF, (bits >> 8) & 0xFF, bits >> 16);
    return text;
}

SvgDocument svg_document(double width, double height, std::optional<cairo_svg_unit_t> unit,
                         const std::function<void(cairo_t*)>& draw, const std::function<std::string()>& texts) {
    SvgDocument document;
    cairo_surface_t* surface = cairo_svg_surface_create_for_stream(append_to_string, &document.text, width, height);
    if (unit) cairo_svg_surface_set_document_unit(surface, *unit);
    cairo_t* cairo = cairo_create(surface);
    draw(cairo);
    cairo_destroy(cairo);
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        document.failure = cairo_status_to_string(status);
        return document;
    }
    const std::size_t end = document.text.rfind("</svg>");
    if (end == std::string::npos) document.failure = "Cairo wrote no complete SVG document";
    else document.text.insert(end, texts());
    return document;
}
