#pragma once
// The dialogue's questions, each asked until it has an answer it can use:
// the menus (the title screen's O/S, P/C, E/H), the waveguide's Y/n, and
// the numbers (frequency, gain and the waveguide's WG number). A menu takes
// its keys upper-cased and ignores every key it does not offer, without
// echo; a number prompt asks again for an answer that it cannot use.

#include <string_view>

#include "core/horn_design.h"
#include "waveguide/waveguide_table.h"

struct Console;

// The title screen and the O/S question; the family, echoed.
HornFamily ask_horn_family(Console& console);

// The frequency in GHz and the required gain in dB, as typed: the prompt
// again on the next line for an answer that reads as 0. An accepted answer
// whose first field a comma and a digit ended ("10,5") keeps the text before the
// comma, and a line in the warning colour under it says so:
// "  read as 10 GHz (the decimal point is a full stop)".
long double ask_frequency_ghz(Console& console);
long double ask_gain_db(Console& console);

// The optimum-gain heading and the P/C question, echoed.
enum class OptimumShape { pyramidal, conical };
OptimumShape ask_optimum_shape(Console& console);

// The sectoral heading and the E/H question, not echoed: the options
// again after any other key.
SectoralChoice ask_sectoral_plane(Console& console);

// "Is this OK  (Y/n)" after a recommended waveguide: true for every key
// but N (either case), which is taken and not echoed.
bool ask_waveguide_accepted(Console& console);

// The WG number of another waveguide, asked until one of the table is
// named; it is not checked against the frequency.
WaveguideRow ask_waveguide_number(Console& console);

// A menu line: the prompt, then one of `choices` (upper-case letters) taken
// as a key without Enter, echoed; every other key is ignored.
char ask_choice(Console& console, std::string_view prompt, std::string_view choices);

// A length in millimetres, asked until it is above zero.
long double ask_length_mm(Console& console, std::string_view prompt);

// A positive number in the unit (empty: a plain ratio), asked until one is typed.
long double ask_positive_number(Console& console, std::string_view prompt, std::string_view unit);
