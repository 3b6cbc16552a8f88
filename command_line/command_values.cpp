#include "command_line/command_values.h"

#include "waveguide/wr_series.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <strings.h>

#include "core/arithmetic.h"
#include "waveguide/waveguide_names.h"

namespace {

bool ends_with_letters(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           strncasecmp(text.data() + text.size() - suffix.size(), suffix.data(), suffix.size()) == 0;
}

bool same_letters(std::string_view text, std::string_view word) {
    return text.size() == word.size() && strncasecmp(text.data(), word.data(), word.size()) == 0;
}

long double metres_per(LengthUnit unit) { return unit == LengthUnit::inch ? mm_per_inch / 1000 : 0.001L; }

}  // namespace

std::optional<long double> read_decimal(std::string_view text) {
    // strtold reads hexadecimal, infinities and NaN too: only decimal
    // digits, a sign, a point and an exponent are let through.
    if (text.empty() || text.size() > 64) return std::nullopt;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '+' && c != 'e' &&
            c != 'E')
            return std::nullopt;
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const long double value = std::strtold(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
    return value;
}

ReadValue<long double> read_workshop_length_mm(std::string_view text, LengthUnit unit) {
    const std::optional<long double> value = read_decimal(text);
    const long double mm = value ? *value * (unit == LengthUnit::inch ? 25.4L : 1.0L) : 0;
    if (!value || !(mm >= 0 && mm <= 1000))
        return {std::nullopt, unit == LengthUnit::inch ? "needs a length from 0 to 39.37 in" : "needs a length from 0 to 1000 mm"};
    return {mm, {}};
}

ReadValue<long double> read_frequency_ghz(std::string_view text) {
    long double scale = 1;
    if (ends_with_letters(text, "ghz")) {
        text.remove_suffix(3);
    } else if (ends_with_letters(text, "mhz")) {
        text.remove_suffix(3);
        scale = 0.001L;
    }
    const std::optional<long double> number = read_decimal(text);
    if (!number) return {std::nullopt, "is not a frequency (GHz, or with a suffix: 10.368GHz, 10368MHz)"};
    if (!(*number > 0)) return {std::nullopt, "must be above zero"};
    // Held in single precision as MHz, as the dialogue holds it.
    const float mhz = store(*number * scale * 1000);
    if (!(mhz > 0) || !std::isfinite(mhz)) return {std::nullopt, "is too small or too large a frequency"};
    return {*number * scale, {}};
}

ReadValue<FrequencyBand> read_band_ghz(std::string_view text) {
    // The dash between the two: not the first character, nor an exponent's sign.
    std::size_t dash = std::string_view::npos;
    for (std::size_t i = 1; i < text.size(); ++i)
        if (text[i] == '-' && text[i - 1] != 'e' && text[i - 1] != 'E') {
            dash = i;
            break;
        }
    if (dash == std::string_view::npos) return {std::nullopt, "is not a band FROM-TO in GHz (10.1-10.6)"};
    const ReadValue<long double> low = read_frequency_ghz(text.substr(0, dash));
    const ReadValue<long double> high = read_frequency_ghz(text.substr(dash + 1));
    if (!low.value) return {std::nullopt, "its lower end " + low.reason};
    if (!high.value) return {std::nullopt, "its upper end " + high.reason};
    if (!(*low.value < *high.value)) return {std::nullopt, "its lower end must lie below its upper end"};
    return {FrequencyBand{*low.value, *high.value}, {}};
}

ReadValue<long double> read_length_m(std::string_view text, LengthUnit unit) {
    const std::optional<long double> number = read_decimal(text);
    if (!number) return {std::nullopt, "is not a number"};
    if (!(*number > 0)) return {std::nullopt, "must be above zero"};
    // Held in single precision where it is stored (a guide's sides).
    const float metres = store(*number * metres_per(unit));
    if (!(metres > 0) || !std::isfinite(metres)) return {std::nullopt, "is too small or too large a length"};
    return {*number * metres_per(unit), {}};
}

ReadValue<LengthPair> read_length_pair_m(std::string_view text, LengthUnit unit) {
    const std::size_t cross = text.find_first_of("xX*");
    if (cross == std::string_view::npos) return {std::nullopt, "is not two lengths written AxB"};
    const ReadValue<long double> first = read_length_m(text.substr(0, cross), unit);
    const ReadValue<long double> second = read_length_m(text.substr(cross + 1), unit);
    if (!first.value || !second.value) {
        const std::string& reason = first.value ? second.reason : first.reason;
        return {std::nullopt, "has a length that " + reason};
    }
    return {LengthPair{*first.value, *second.value}, {}};
}

ReadValue<PrinterVolume> read_printer_volume_mm(std::string_view text, LengthUnit unit) {
    const bool inch = unit == LengthUnit::inch;
    const char* const reason = inch ? "needs three lengths XxYxZ, each from 0.79 to 39.37 in"
                                    : "needs three lengths XxYxZ, each from 20 to 1000 mm";
    PrinterVolume volume;
    for (int k = 0; k < 3; ++k) {
        const std::size_t cross = k < 2 ? text.find_first_of("xX*") : text.size();
        if (cross == std::string_view::npos) return {std::nullopt, reason};
        const std::optional<long double> value = read_decimal(text.substr(0, cross));
        const long double mm = value ? *value * (inch ? 25.4L : 1.0L) : 0;
        // 0.79 in is 20.066 mm: the inch's bound is the one shown.
        if (!value || !(mm >= (inch ? 0.79L * 25.4L : 20) && mm <= 1000)) return {std::nullopt, reason};
        volume.mm[k] = mm;
        text.remove_prefix(std::min(cross + 1, text.size()));
    }
    return {volume, {}};
}

std::optional<HornKind> read_horn_kind(std::string_view text) {
    std::string word;
    for (char c : text)
        if (c != '-' && c != '_') word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (word == "pyramidal") return HornKind::pyramidal;
    if (word == "conical") return HornKind::conical;
    if (word == "esectoral") return HornKind::e_sectoral;
    if (word == "hsectoral") return HornKind::h_sectoral;
    return std::nullopt;
}

std::optional<LengthUnit> read_length_unit(std::string_view text) {
    if (same_letters(text, "mm")) return LengthUnit::mm;
    if (same_letters(text, "in") || same_letters(text, "inch") || same_letters(text, "inches"))
        return LengthUnit::inch;
    return std::nullopt;
}

std::optional<Metal> read_metal(std::string_view text) {
    if (same_letters(text, "copper")) return Metal::copper;
    if (same_letters(text, "brass")) return Metal::brass;
    if (same_letters(text, "aluminium") || same_letters(text, "aluminum")) return Metal::aluminium;
    return std::nullopt;
}

const char* metal_name(Metal metal) {
    switch (metal) {
        case Metal::copper: return "copper";
        case Metal::brass: return "brass";
        case Metal::aluminium: return "aluminium";
    }
    return "";
}

ReadValue<FeedWaveguide> read_feed_waveguide(std::string_view text, LengthUnit unit) {
    if (const std::optional<WaveguideRow> row = find_waveguide_by_name(text)) return {feed_waveguide(*row), {}};
    // A WR size beside the table's: its inside dimensions, as a guide of no
    // table number (and so of no band to check).
    if (const std::optional<WrGuide> wr = find_wr_guide(text))
        return {FeedWaveguide{0, store(static_cast<long double>(wr->broad_in) * 0.0254L),
                              store(static_cast<long double>(wr->narrow_in) * 0.0254L)},
                {}};
    if (text.find_first_of("xX*") == std::string_view::npos)
        return {std::nullopt, "is not a waveguide of the table (WG6 to WG28, WR650 to WR8, R14 to R1200), of the "
                              "WR series (WR975 to WR10: vantorix waveguides) nor inside dimensions AxB"};
    const ReadValue<LengthPair> sides = read_length_pair_m(text, unit);
    if (!sides.value) return {std::nullopt, sides.reason};
    if (sides.value->second_m > sides.value->first_m)
        return {std::nullopt, "names the narrow side first: write the broad side first (AxB, A > B)"};
    // Stored in single precision, as the table's rows are.
    return {FeedWaveguide{0, store(sides.value->first_m), store(sides.value->second_m)}, {}};
}
