#include "dialogue/questions.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "core/arithmetic.h"
#include "dialogue/console.h"
#include "text/number_text.h"

namespace {

constexpr int color_text = 7;
constexpr int color_menu_letter = 14;
constexpr int color_echo = 13;

// Prints a choice's letter in the menu colour and the rest in the text colour.
void print_choice(Console& console, std::string_view letter, std::string_view rest) {
    set_color(console, color_menu_letter);
    print_text(console, letter);
    set_color(console, color_text);
    print_text(console, rest);
}

// Waits for a key that names one of `choices` (upper-case letters) and
// returns it upper-cased. Every other key, keys without a character
// included, is taken and ignored without echo.
char read_menu_choice(Console& console, std::string_view choices) {
    for (;;) {
        await_key(console);
        std::string key = upper_case(read_key(console));
        if (key.size() == 1 && choices.find(key[0]) != std::string_view::npos) return key[0];
    }
}

// Echoes an accepted menu key behind its prompt in the echo colour and ends
// the line.
void echo_choice(Console& console, char choice) {
    set_color(console, color_echo);
    print_text(console, std::string(1, choice));
    end_line(console);
    set_color(console, color_text);
}

// Under an answer that a decimal comma ended ("10,5" reads as 10), the line
// that tells how it was read, in the warning colour: "  read as 10 GHz (the
// decimal point is a full stop)", the figure in print_number's form without
// its sign place and trailing blank.
void print_decimal_comma_note(Console& console, long double value, std::string_view unit) {
    std::string figure = plain_number_text(value, 7);
    if (figure.starts_with(' ')) figure.erase(0, 1);
    figure.pop_back();
    set_color(console, warning_color);
    print_text(console, "  read as " + figure + " " + std::string(unit) + " (the decimal point is a full stop)");
    set_color(console, color_text);
    end_line(console);
}

// Prints the prompt and reads a number until it is not zero; a zero answer
// (an empty line, text without a number) asks again on the next line. An
// accepted answer cut short at a decimal comma is told under the answer.
long double read_nonzero_number(Console& console, std::string_view prompt, std::string_view unit) {
    for (;;) {
        print_text(console, prompt);
        const std::string line = read_line(console);
        const long double value = parse_number(first_field(line));
        if (value != 0) {
            if (first_field_ends_at_decimal_comma(line)) print_decimal_comma_note(console, value, unit);
            return value;
        }
        set_cursor(console, cursor_row(console), 1);
    }
}

// A typed answer as a WG number: rounded to the nearest integer, a half to
// the even neighbour. NaN, infinities and values outside the 16-bit range
// are no WG number at all.
std::optional<std::int16_t> wg_number_from_answer(Real answer) {
    if (!std::isfinite(answer)) return std::nullopt;
    Real rounded = std::nearbyint(answer);  // default rounding: to nearest, ties to even
    if (rounded < -32768 || rounded > 32767) return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

}  // namespace

HornFamily ask_horn_family(Console& console) {
    end_line(console);
    print_line(console, "             VANTORIX");
    print_line(console, "             ---------------------------");
    end_line(console);
    print_line(console, "  OPTIONS ARE:");
    end_line(console);
    print_choice(console, "         O", "ptimum gain horns");
    end_line(console);
    print_choice(console, "         S", "ectoral horns   O/S   ");
    char choice = read_menu_choice(console, "OS");
    echo_choice(console, choice);
    end_line(console);
    return choice == 'O' ? HornFamily::optimum_gain : HornFamily::sectoral;
}

long double ask_frequency_ghz(Console& console) {
    return read_nonzero_number(console, "         Frequency (GHz)     ", "GHz");
}

long double ask_gain_db(Console& console) {
    return read_nonzero_number(console, "         Required gain (dB)  ", "dB");
}

OptimumShape ask_optimum_shape(Console& console) {
    end_line(console);
    print_line(console, "          ------------------------");
    print_line(console, "          Optimum gain horn design");
    end_line(console);
    print_choice(console, "          P", "yramidal or ");
    print_choice(console, "C", "onical horn (P/C)      ");
    char choice = read_menu_choice(console, "CP");
    echo_choice(console, choice);
    return choice == 'C' ? OptimumShape::conical : OptimumShape::pyramidal;
}

SectoralChoice ask_sectoral_plane(Console& console) {
    end_line(console);
    print_line(console, "        SECTORAL HORN DESIGN");
    print_line(console, "        --------------------");
    for (;;) {
        print_line(console, "  Options are:");
        end_line(console);
        print_choice(console, "          E", " - plane flare");
        end_line(console);
        print_choice(console, "          H", " - plane flare           ");
        // The key is never echoed; any key but E or H shows the options again.
        await_key(console);
        end_line(console);
        std::string key = upper_case(read_key(console));
        if (key == "E") return SectoralChoice::e_plane;
        if (key == "H") return SectoralChoice::h_plane;
    }
}

bool ask_waveguide_accepted(Console& console) {
    // The line is ended before the key is taken, and the key is not echoed.
    print_text(console, "          Is this OK  (Y/n)   ");
    await_key(console);
    end_line(console);
    return upper_case(read_key(console)) != "N";
}

WaveguideRow ask_waveguide_number(Console& console) {
    for (;;) {
        end_line(console);
        print_text(console, "          Which waveguide size is to be used  ");
        std::optional<std::int16_t> wg_number = wg_number_from_answer(read_number(console));
        if (wg_number) {
            if (std::optional<WaveguideRow> row = find_waveguide_by_number(*wg_number)) return *row;
        }
        end_line(console);
        print_line(console, "Waveguide data not available");
    }
}

char ask_choice(Console& console, std::string_view prompt, std::string_view choices) {
    print_text(console, prompt);
    const char choice = read_menu_choice(console, choices);
    echo_choice(console, choice);
    return choice;
}

long double ask_length_mm(Console& console, std::string_view prompt) { return ask_positive_number(console, prompt, "mm"); }

long double ask_positive_number(Console& console, std::string_view prompt, std::string_view unit) {
    for (;;) {
        print_text(console, prompt);
        const std::string line = read_line(console);
        const long double value = parse_number(first_field(line));
        if (value > 0 && std::isfinite(value)) {
            if (first_field_ends_at_decimal_comma(line)) print_decimal_comma_note(console, value, unit);
            return value;
        }
        // Said, then asked again (0, a negative number or no number at all).
        set_color(console, warning_color);
        print_line(console, std::string("Warning: ") + (unit.empty() ? "a number" : "a length in " + std::string(unit)) +
                                " above 0, please.");
        set_color(console, 7);
    }
}
