#include "text/text_1252.h"

#include <cassert>

namespace {

// The code points of 0x80 to 0x9F; 0 marks the five bytes 1252 leaves
// undefined. From 0xA0 up, 1252 is Latin-1: the byte is the code point.
constexpr char32_t high_controls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9F
};

constexpr char32_t replacement_character = 0xFFFD;

}  // namespace

char32_t code_point_from_1252(unsigned char byte) {
    if (byte < 0x20 || byte == 0x7F) return replacement_character;
    if (byte < 0x80 || byte >= 0xA0) return byte;
    char32_t code_point = high_controls[byte - 0x80];
    return code_point == 0 ? replacement_character : code_point;
}

int byte_1252_from_code_point(char32_t code_point) {
    if (code_point < 0x20 || code_point == 0x7F) return -1;
    if (code_point < 0x80 || (code_point >= 0xA0 && code_point <= 0xFF)) return static_cast<int>(code_point);
    for (int i = 0; i < 32; ++i) {
        if (high_controls[i] != 0 && high_controls[i] == code_point) return 0x80 + i;
    }
    return -1;
}

void append_utf8(std::string& out, char32_t code_point) {
    assert(code_point <= 0x10FFFF);
    if (code_point < 0x80) {
        out.push_back(static_cast<char>(code_point));
    } else if (code_point < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code_point >> 6)));
        out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    } else if (code_point < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code_point >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code_point >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    }
}

std::string upper_case_1252(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        unsigned char b = static_cast<unsigned char>(c);
        if (b >= 'a' && b <= 'z') b -= 0x20;
        else if (b == 0x9A || b == 0x9C || b == 0x9E) b -= 0x10;  // š œ ž
        else if (b == 0xFF) b = 0x9F;                              // ÿ to Ÿ
        else if (b >= 0xE0 && b <= 0xFE && b != 0xF7) b -= 0x20;   // à to þ, not ÷
        c = static_cast<char>(b);
    }
    return out;
}
