// Windows-1252 texts for Cairo, and the font that stands in for MS Sans Serif.
#include "surface/surface_text.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8FromWindows1252, ConvertsEveryRangeOfBytes) {
    struct Case {
        const char* text;
        const char* utf8;
    } cases[] = {
        {"E-PLANE = 15.5\xB0", "E-PLANE = 15.5\xC2\xB0"},  // the degree sign
        {"\x80", "\xE2\x82\xAC"},                          // euro sign
        {"\x96\x9F", "\xE2\x80\x93\xC5\xB8"},              // en dash, Y diaeresis
        {"\x81", "\xC2\x81"},                              // undefined: kept as C1
        {"\xA0\xFF", "\xC2\xA0\xC3\xBF"},
        {"plain ASCII", "plain ASCII"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(utf8_from_windows_1252(c.text), c.utf8);
    }
}

TEST(DrawingFont, IsAnInstalledSansSerifAtEightPoints) {
    const std::string& family = drawing_font_family();
    EXPECT_TRUE(family == "Microsoft Sans Serif" || family == "Liberation Sans" ||
                family == "Arial" || family == "DejaVu Sans")
        << family;  // scripts/setup.sh installs Liberation Sans and DejaVu Sans
    EXPECT_EQ(drawing_font_pixels(96), 11);  // 10.67 pixels
    EXPECT_EQ(drawing_font_pixels(72), 8);
    EXPECT_EQ(drawing_font_pixels(120), 13);
    EXPECT_EQ(drawing_font_pixels(0), 1);
}

}  // namespace
