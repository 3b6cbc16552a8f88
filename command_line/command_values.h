#pragma once
// The values of the command line's options, read strictly: a number is the
// whole text or nothing (no comma rule, no trailing letters), and each
// reader says why a text is not a value of its kind.

#include <optional>
#include <string>
#include <string_view>

#include "analysis/horn_dimensions.h"
#include "analysis/wall_loss.h"
#include "core/horn_design.h"
#include "text/user_lengths.h"

// A value read from an option, or the reason it is none ("is not a
// number", ...), to follow the option's name in the error line.
template <typename T>
struct ReadValue {
    std::optional<T> value;
    std::string reason;
};

// A finite decimal number, the whole text ("12", "-0.5", "2e3").
std::optional<long double> read_decimal(std::string_view text);

// A frequency in GHz: a number, optionally followed by GHz or MHz (in any
// case): "10.368", "10.368GHz" and "10368MHz" are all 10.368 GHz. Positive,
// and within what single precision holds in MHz.
ReadValue<long double> read_frequency_ghz(std::string_view text);

// A band of frequencies "FROM-TO", each read as read_frequency_ghz reads
// one ("10.1-10.6", "10100MHz-10.6GHz"), the first below the second.
struct FrequencyBand {
    long double low_ghz = 0, high_ghz = 0;
};
ReadValue<FrequencyBand> read_band_ghz(std::string_view text);

// A positive length in the unit, as metres; within what single precision
// holds in metres.
ReadValue<long double> read_length_m(std::string_view text, LengthUnit unit);

// A workshop length (--tabs, --sheet) in the unit, as millimetres: 0 (none)
// up to 1000 mm (39.37 in), read as every decimal of the command lines is.
// Both command lines read it so, with the same meaning.
ReadValue<long double> read_workshop_length_mm(std::string_view text, LengthUnit unit);

// Two positive lengths written AxB ("22.86x10.16"; x, X or *), as metres.
struct LengthPair {
    long double first_m = 0;
    long double second_m = 0;
};
ReadValue<LengthPair> read_length_pair_m(std::string_view text, LengthUnit unit);

// A printer's build volume written XxYxZ ("250x210x210", the bed's two
// sides and the height) in the unit, as millimetres: each side from 20 mm
// (a part between two keyed cuts) to 1000 mm.
struct PrinterVolume {
    long double mm[3] = {};
};
ReadValue<PrinterVolume> read_printer_volume_mm(std::string_view text, LengthUnit unit);

// "pyramidal", "conical", "e-sectoral", "h-sectoral" (any case; also with
// an underscore or without the hyphen).
std::optional<HornKind> read_horn_kind(std::string_view text);

// "mm" or "in" (also "inch", "inches").
std::optional<LengthUnit> read_length_unit(std::string_view text);

// "copper", "brass", "aluminium" (also "aluminum").
std::optional<Metal> read_metal(std::string_view text);
const char* metal_name(Metal metal);

// A feed named on the command line: a row of the table by any of its names
// (waveguide_names.h), or a custom guide by its inside dimensions, broad
// side first, in the unit (then wg_number 0, and no band).
ReadValue<FeedWaveguide> read_feed_waveguide(std::string_view text, LengthUnit unit);
