#include "dialogue/program_flow.h"

#include <string>
#include <string_view>

#include "core/horn_design.h"
#include "design/conical.h"
#include "design/pyramidal.h"
#include "design/sectoral.h"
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

// Prints the prompt and reads a number until it is not zero; a zero answer
// (an empty line, text without a number) asks again on the next line.
long double read_nonzero_number(Console& console, std::string_view prompt) {
    for (;;) {
        print_text(console, prompt);
        long double value = read_number(console);
        if (value != 0) return value;
        set_cursor(console, cursor_row(console), 1);
    }
}

void show_title_screen(Console& console) {
    end_line(console);
    print_line(console, "             VANTORIX");
    print_line(console, "             ---------------------------");
    end_line(console);
    print_line(console, "  OPTIONS ARE:");
    end_line(console);
    print_choice(console, "         O", "ptimum gain horns");
    end_line(console);
    print_choice(console, "         S", "ectoral horns   O/S   ");
}

HornFamily read_horn_family(Console& console) {
    char choice = read_menu_choice(console, "OS");
    echo_choice(console, choice);
    end_line(console);
    return choice == 'O' ? HornFamily::optimum_gain : HornFamily::sectoral;
}

// The optimum-gain menu and its P/C key; derives the gain terms and runs the
// chosen design. False when the pyramidal design found no waveguide.
bool run_optimum_gain(HornDesign& design, Console& console, DrawingSurface& surface) {
    end_line(console);
    print_line(console, "          ------------------------");
    print_line(console, "          Optimum gain horn design");
    end_line(console);
    print_choice(console, "          P", "yramidal or ");
    print_choice(console, "C", "onical horn (P/C)      ");
    char choice = read_menu_choice(console, "CP");
    echo_choice(console, choice);
    apply_optimum_gain_terms(design);
    if (choice == 'C') {
        design_optimum_conical(design, console, surface);
        return true;
    }
    return design_optimum_pyramidal(design, console, surface);
}

}  // namespace

int run_dialogue(Console& console, DrawingSurface& surface) {
    HornDesign design;
    return run_dialogue_on(design, console, surface);
}

int run_dialogue_on(HornDesign& design, Console& console, DrawingSurface& surface) {
    // 1. Start-up: the record with its constants, a blank screen.
    design = HornDesign{};
    clear_screen(console);

    // 2-3. Title screen and the family, chosen once for the whole run.
    show_title_screen(console);
    design.horn_family = read_horn_family(console);

    // 4-6. Frequency and gain, then the design of the family. A design that
    // finds no waveguide for the frequency brings the dialogue back here.
    for (;;) {
        apply_frequency_ghz(design, read_nonzero_number(console, "         Frequency (GHz)     "));
        apply_gain_db(design, read_nonzero_number(console, "         Required gain (dB)  "));
        bool completed = design.horn_family == HornFamily::optimum_gain
                             ? run_optimum_gain(design, console, surface)
                             : sectoral_menu(design, console, surface);
        if (completed) return 0;
    }
}

void end_of_run(Console& console) {
    print_line(console, "  [esc] to end");
    allow_input_end(console);
    while (wait_key(console) != "\x1b") {
    }
}
