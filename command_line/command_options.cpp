#include "command_line/command_options.h"

#include <getopt.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <strings.h>
#include <vector>

#include "analysis/physical_constants.h"
#include "command_line/subcommands.h"
#include "text/shown_text.h"
#include "waveguide/waveguide_table.h"
#include "workshop/cover_flanges.h"

const char* subcommand_name(Subcommand subcommand) {
    switch (subcommand) {
        case Subcommand::design: return "design";
        case Subcommand::analyse: return "analyse";
        case Subcommand::sweep: return "sweep";
        case Subcommand::verify: return "verify";
        case Subcommand::feed: return "feed";
    }
    return "";
}

// One line on standard error, the outside text in it (values, names)
// with its control characters escaped.
void say(const std::string& line) { std::fprintf(stderr, "%s\n", shown_text(line).c_str()); }

std::string usage_prefix(const Options& options) { return std::string("vantorix ") + subcommand_name(options.subcommand) + ": "; }

std::string quoted_value(const char* option, const std::string& value) {
    return std::string(option) + " '" + value + "'";
}

namespace {

enum {
    option_format = 256,
    option_metal,
    option_paper,
    option_from,
    option_to,
    option_step,
    option_tabs,
    option_sheet,
    option_mesh,
    option_dish,
    option_focal_length,
    option_f_over_d,
    option_kind,
    option_beamwidth,
    option_level,
    option_plane,
    option_to_analysed_gain,
    option_flange,
    option_batch,
    option_model,
    option_wall,
    option_printer_volume,
    option_full_wave,
    option_max_runs,
    option_threads,
    option_far_field,
    option_band,
    option_to_top,
    option_to_bottom,
    option_depth,
    option_surface_rms,
    option_struts,
    option_strut_width,
    option_s11_db,
    option_elevation,
    option_lna_noise_figure,
    option_lna_temperature,
    option_solar_flux,
    option_cuts,
    option_feed_model,
    option_match_probe,
    option_dimensions,
};

}  // namespace

// The command line into options; a usage error's line when it is wrong.
std::optional<UsageError> parse_options(int argc, char** argv, Options& options) {
    static const option long_options[] = {
        {"frequency", required_argument, nullptr, 'f'}, {"gain", required_argument, nullptr, 'g'},
        {"waveguide", required_argument, nullptr, 'w'}, {"units", required_argument, nullptr, 'u'},
        {"format", required_argument, nullptr, option_format}, {"metal", required_argument, nullptr, option_metal},
        {"save", required_argument, nullptr, 's'},      {"paper", required_argument, nullptr, option_paper},
        {"mouth", required_argument, nullptr, 'm'},     {"diameter", required_argument, nullptr, 'd'},
        {"throat", required_argument, nullptr, 't'},    {"length", required_argument, nullptr, 'l'},
        {"from", required_argument, nullptr, option_from}, {"to", required_argument, nullptr, option_to},
        {"step", required_argument, nullptr, option_step}, {"plot", required_argument, nullptr, 'p'},
        {"tabs", required_argument, nullptr, option_tabs}, {"sheet", required_argument, nullptr, option_sheet},
        {"flange", required_argument, nullptr, option_flange},
        {"batch", required_argument, nullptr, option_batch},
        {"model", required_argument, nullptr, option_model},
        {"wall", required_argument, nullptr, option_wall},
        {"printer-volume", required_argument, nullptr, option_printer_volume},
        {"mesh", required_argument, nullptr, option_mesh},
        {"dish-diameter", required_argument, nullptr, option_dish},
        {"focal-length", required_argument, nullptr, option_focal_length},
        {"f-over-d", required_argument, nullptr, option_f_over_d},
        {"kind", required_argument, nullptr, option_kind},
        {"beamwidth", required_argument, nullptr, option_beamwidth},
        {"level", required_argument, nullptr, option_level},
        {"plane", required_argument, nullptr, option_plane},
        {"to-analysed-gain", no_argument, nullptr, option_to_analysed_gain},
        {"full-wave", no_argument, nullptr, option_full_wave},
        {"max-runs", required_argument, nullptr, option_max_runs},
        {"threads", required_argument, nullptr, option_threads},
        {"far-field", required_argument, nullptr, option_far_field},
        {"band", required_argument, nullptr, option_band},
        {"to-top", required_argument, nullptr, option_to_top},
        {"to-bottom", required_argument, nullptr, option_to_bottom},
        {"depth", required_argument, nullptr, option_depth},
        {"surface-rms", required_argument, nullptr, option_surface_rms},
        {"struts", required_argument, nullptr, option_struts},
        {"strut-width", required_argument, nullptr, option_strut_width},
        {"s11-db", required_argument, nullptr, option_s11_db},
        {"elevation", required_argument, nullptr, option_elevation},
        {"lna-noise-figure", required_argument, nullptr, option_lna_noise_figure},
        {"lna-temperature", required_argument, nullptr, option_lna_temperature},
        {"solar-flux", required_argument, nullptr, option_solar_flux},
        {"cuts", required_argument, nullptr, option_cuts},
        {"feed", required_argument, nullptr, option_feed_model},
        {"match-probe", no_argument, nullptr, option_match_probe},
        {"dimensions", required_argument, nullptr, option_dimensions},
        {"help", no_argument, nullptr, 'h'},            {nullptr, 0, nullptr, 0},
    };
    // The options each subcommand takes; the others are refused by name.
    // A leading '-': the operands (the kind) come back in order wherever
    // they stand, so that "design KIND -f ..." reads the same under
    // POSIXLY_CORRECT, which would otherwise end the options at the kind.
    const char* const short_options[] = {"-:f:g:w:u:s:h", "-:f:w:u:m:d:t:l:h", "-:f:g:w:u:m:d:t:l:p:h",
                                         "-:f:g:w:u:m:d:t:l:s:p:h", "-:f:w:u:s:p:h"};
    std::vector<std::string> operands;
    auto taken = [&](int code) {
        switch (options.subcommand) {
            case Subcommand::design:
                return std::strchr("fgwush", code) || code == option_format || code == option_metal ||
                       code == option_paper || code == option_tabs || code == option_sheet ||
                       code == option_flange || code == option_batch || code == option_model ||
                       code == option_wall || code == option_printer_volume || code == option_beamwidth || code == option_level || code == option_plane ||
                       code == option_to_analysed_gain || code == option_full_wave || code == option_max_runs ||
                       code == option_band || code == option_threads || code == option_match_probe;
            case Subcommand::analyse:
                return std::strchr("fwumdtlh", code) || code == option_format || code == option_metal;
            case Subcommand::sweep:
                return std::strchr("fgwumdtlph", code) || code == option_format || code == option_metal ||
                       code == option_from || code == option_to || code == option_step;
            case Subcommand::verify:
                return std::strchr("fgwumdtlsph", code) || code == option_format || code == option_metal ||
                       code == option_from || code == option_to || code == option_step || code == option_mesh ||
                       code == option_threads || code == option_feed_model || code == option_dimensions;
            case Subcommand::feed:
                return std::strchr("fwusph", code) || code == option_format || code == option_metal ||
                       code == option_paper || code == option_tabs || code == option_sheet ||
                       code == option_flange || code == option_model || code == option_wall || code == option_printer_volume || code == option_dish ||
                       code == option_focal_length || code == option_f_over_d || code == option_kind ||
                       code == option_full_wave || code == option_max_runs || code == option_far_field || code == option_threads ||
                       code == option_match_probe ||
                       code == option_band || code == option_to_top || code == option_to_bottom || code == option_depth ||
                       (code >= option_surface_rms && code <= option_cuts);
        }
        return false;
    };
    std::string unit_text, format_text;
    opterr = 0;
    optind = 0;  // getopt begins afresh (glibc: its state of any earlier argument vector dropped)
    int index = -1;
    for (int code; (index = -1, code = getopt_long(argc, argv, short_options[static_cast<int>(options.subcommand)],
                                                   long_options, &index)) != -1;) {
        const std::string spelled =
            index >= 0 ? std::string("--") + long_options[index].name : std::string("-") + static_cast<char>(code);
        if (code == 1) {
            operands.emplace_back(optarg);
            continue;
        }
        if (code == '?') {
            if (optopt) return UsageError{usage_prefix(options) + "unknown option '-" + static_cast<char>(optopt) + "'"};
            return UsageError{usage_prefix(options) + "unknown option '" + argv[optind - 1] + "'"};
        }
        if (code == ':') {
            return UsageError{usage_prefix(options) + argv[optind - 1] + " needs a value"};
        }
        if (!taken(code)) return UsageError{usage_prefix(options) + "unknown option '" + spelled + "'"};
        const std::string value = optarg ? optarg : "";
        switch (code) {
            case 'f': options.frequency = value; break;
            case 'g': options.gain = value; break;
            case 'w': options.waveguide = value; break;
            case 'u':
                if (const std::optional<LengthUnit> unit = read_length_unit(value)) options.unit = *unit;
                else return UsageError{usage_prefix(options) + quoted_value("--units", value) + ": is neither mm nor in"};
                break;
            case option_format:
                if (strcasecmp(value.c_str(), "text") == 0 && options.subcommand != Subcommand::sweep) {
                    options.format = Format::text;
                    options.text_format_given = true;
                }
                else if (strcasecmp(value.c_str(), "json") == 0) options.format = Format::json;
                else if (strcasecmp(value.c_str(), "csv") == 0) options.format = Format::csv;
                else
                    return UsageError{usage_prefix(options) + quoted_value("--format", value) +
                                      (options.subcommand == Subcommand::sweep ? ": is neither csv nor json"
                                                                               : ": is not text, json or csv")};
                break;
            case option_metal:
                if (const std::optional<Metal> metal = read_metal(value)) options.metal = *metal;
                else
                    return UsageError{usage_prefix(options) + quoted_value("--metal", value) +
                                      ": is not copper, brass or aluminium"};
                break;
            case 's':
                if (value.empty()) return UsageError{usage_prefix(options) + "--save needs a folder"};
                options.save = value;
                break;
            case option_paper:
                options.paper_given = true;
                if (strcasecmp(value.c_str(), "a4") == 0) options.paper = Paper::a4;
                else if (strcasecmp(value.c_str(), "letter") == 0) options.paper = Paper::letter;
                else return UsageError{usage_prefix(options) + quoted_value("--paper", value) + ": is neither a4 nor letter"};
                break;
            case option_mesh:
                if (strcasecmp(value.c_str(), "coarse") == 0) options.mesh = MeshLevel::coarse;
                else if (strcasecmp(value.c_str(), "normal") == 0) options.mesh = MeshLevel::normal;
                else if (strcasecmp(value.c_str(), "fine") == 0) options.mesh = MeshLevel::fine;
                else return UsageError{usage_prefix(options) + quoted_value("--mesh", value) + ": is not coarse, normal or fine"};
                break;
            case option_feed_model:
                if (strcasecmp(value.c_str(), "probe") == 0) options.feed_model = FeedModel::probe;
                else if (strcasecmp(value.c_str(), "port") == 0) options.feed_model = FeedModel::port;
                else return UsageError{usage_prefix(options) + quoted_value("--feed", value) + ": is neither probe nor port"};
                break;
            case option_beamwidth: options.beamwidth = value; break;
            case option_level: options.level = value; break;
            case option_plane: options.plane = value; break;
            case option_to_analysed_gain: options.to_analysed_gain = true; break;
            case option_full_wave: options.full_wave = true; break;
            case option_max_runs: options.max_runs = value; break;
            case option_far_field:
                if (value.empty()) return UsageError{usage_prefix(options) + "--far-field needs a folder"};
                options.far_field = value;
                break;
            case option_dish: options.dish = value; break;
            case option_focal_length: options.focal_length = value; break;
            case option_f_over_d: options.f_over_d = value; break;
            case option_to_top: options.to_top = value; break;
            case option_to_bottom: options.to_bottom = value; break;
            case option_depth: options.depth = value; break;
            case option_kind: options.feed_kind = value; break;
            case option_tabs: options.tabs = value; break;
            case option_batch: options.batch = value; break;
            case option_model: {
                // step, stl or both, comma-separated.
                std::size_t at = 0;
                while (at <= value.size()) {
                    const std::size_t comma = std::min(value.find(',', at), value.size());
                    const std::string kind = value.substr(at, comma - at);
                    if (strcasecmp(kind.c_str(), "step") == 0) options.model.step = true;
                    else if (strcasecmp(kind.c_str(), "stl") == 0) options.model.stl = true;
                    else return UsageError{usage_prefix(options) + quoted_value("--model", value) + ": is not step, stl or step,stl"};
                    at = comma + 1;
                }
                break;
            }
            case option_wall: options.wall = value; break;
            case option_printer_volume: options.printer_volume = value; break;
            case option_flange:
                options.joint_given = true;
                if (strcasecmp(value.c_str(), "plate") == 0) options.joint = FeedJoint::plate;
                else if (strcasecmp(value.c_str(), "cover") == 0) options.joint = FeedJoint::cover;
                else return UsageError{usage_prefix(options) + quoted_value("--flange", value) + ": is not plate or cover"};
                break;
            case option_sheet: options.sheet = value; break;
            case option_band: options.band = value; break;
            case option_match_probe: options.match_probe = true; break;
            case option_threads: {
                const std::optional<long double> n = read_decimal(value);
                if (!n || !(*n >= 1 && *n <= 64) || *n != std::floor(*n))
                    return UsageError{usage_prefix(options) + quoted_value("--threads", value) + ": needs a whole number from 1 to 64"};
                options.threads = static_cast<int>(*n);
                options.threads_given = true;
                break;
            }
            case option_surface_rms: options.surface_rms = value; break;
            case option_struts: options.struts = value; break;
            case option_strut_width: options.strut_width = value; break;
            case option_s11_db: options.s11_db = value; break;
            case option_elevation: options.elevation = value; break;
            case option_lna_noise_figure: options.lna_noise_figure = value; break;
            case option_lna_temperature: options.lna_temperature = value; break;
            case option_solar_flux: options.solar_flux = value; break;
            case option_cuts:
                if (value.empty()) return UsageError{usage_prefix(options) + "--cuts needs a file name"};
                options.cuts = value;
                break;
            case 'm': options.mouth = value; break;
            case 'd': options.diameter = value; break;
            case 't': options.throat = value; break;
            case 'l': options.length = value; break;
            case option_from: options.from = value; break;
            case option_to: options.to = value; break;
            case option_step: options.step = value; break;
            case option_dimensions: options.dimensions = value; break;
            case 'p': {
                if (value.empty()) return UsageError{usage_prefix(options) + "--plot needs a file name"};
                // Its picture type is known before any work is done.
                std::string lower = std::filesystem::path(value).filename().string();
                for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                if (!lower.ends_with(".svg") && !lower.ends_with(".png"))
                    return UsageError{usage_prefix(options) + quoted_value("--plot", value) + ": its name must end in .svg or .png"};
                options.plot = value;
                break;
            }
            case 'h': options.help = true; break;
        }
    }
    for (int i = optind; i < argc; ++i) operands.emplace_back(argv[i]);  // those after "--"
    if (options.help) return std::nullopt;
    // The saved files' options mean nothing without --save: refused, not ignored.
    if (!options.save) {
        if (options.tabs) return UsageError{usage_prefix(options) + "--tabs: belongs to --save (the saved templates' tabs)"};
        if (options.sheet) return UsageError{usage_prefix(options) + "--sheet: belongs to --save (the saved templates' sheet)"};
        if (options.band) return UsageError{usage_prefix(options) + "--band: belongs to --save (the saved feed's band)"};
        if (options.match_probe)
            return UsageError{usage_prefix(options) + "--match-probe: belongs to --save (the saved feed's probe)"};
        if (options.paper_given) return UsageError{usage_prefix(options) + "--paper: belongs to --save (the tiled PDF's paper)"};
        if (options.joint_given) return UsageError{usage_prefix(options) + "--flange: belongs to --save (the saved feed's joint)"};
        if (options.model.step || options.model.stl) return UsageError{usage_prefix(options) + "--model: belongs to --save (the saved solid)"};
        if (options.wall) return UsageError{usage_prefix(options) + "--wall: belongs to --save and --model (the solid's walls)"};
        if (options.printer_volume) return UsageError{usage_prefix(options) + "--printer-volume: belongs to --save and --model stl (the print's parts)"};
    }
    if (options.max_runs && !options.full_wave && !options.match_probe)
        return UsageError{usage_prefix(options) + "--max-runs: belongs to --full-wave or --match-probe"};
    // A dual-mode or choke feed is run on openEMS even without --full-wave
    // (its start, then the band's four runs).
    const bool revolved_feed = options.subcommand == Subcommand::feed && options.feed_kind &&
                               (*options.feed_kind == "dual-mode" || *options.feed_kind == "choke");
    if (options.threads_given && !options.full_wave && !options.match_probe && !revolved_feed &&
        options.subcommand != Subcommand::verify)
        return UsageError{usage_prefix(options) + "--threads: belongs to --full-wave (the solver's threads)"};
    if (options.subcommand == Subcommand::feed) {
        if (!operands.empty()) return UsageError{usage_prefix(options) + "unexpected argument '" + operands[0] + "' (the horn's kind is --kind)"};
        return std::nullopt;
    }
    if (operands.empty())
        return UsageError{usage_prefix(options) + "the horn's kind is missing (pyramidal, conical, e-sectoral or h-sectoral)"};
    if (options.subcommand == Subcommand::verify && (strcasecmp(operands[0].c_str(), "dual-mode") == 0 ||
                                                     strcasecmp(operands[0].c_str(), "choke") == 0)) {
        options.revolved = strcasecmp(operands[0].c_str(), "choke") == 0 ? RevolvedFeed::choke : RevolvedFeed::dual_mode;
        options.kind = HornKind::conical;
        if (operands.size() > 1) return UsageError{usage_prefix(options) + "unexpected argument '" + operands[1] + "'"};
        return std::nullopt;
    }
    options.kind = read_horn_kind(operands[0].c_str());
    if (!options.kind)
        return UsageError{usage_prefix(options) + "unknown horn kind '" + operands[0] +
                          "' (pyramidal, conical, e-sectoral or h-sectoral)"};
    if (operands.size() > 1) return UsageError{usage_prefix(options) + "unexpected argument '" + operands[1] + "'"};
    if (options.subcommand == Subcommand::sweep && options.format == Format::text) options.format = Format::csv;
    return std::nullopt;
}

// ---- the values, once the unit is known ------------------------------------

std::optional<UsageError> missing_option(const Options& options, const char* option, const char* what) {
    return UsageError{usage_prefix(options) + option + " is missing: " + what};
}

std::optional<UsageError> refused_option(const Options& options, const char* option, const char* why) {
    return UsageError{usage_prefix(options) + option + ": " + why};
}

std::optional<UsageError> read_design_values(const Options& options, DesignValues& values, bool gain_needed) {
    if (!options.frequency) return missing_option(options, "--frequency", "the design frequency in GHz");
    if (gain_needed && !options.gain) return missing_option(options, "--gain", "the required gain in dB");
    if (auto e = take_value(options, "--frequency", options.frequency, read_frequency_ghz(*options.frequency), values.frequency_ghz))
        return e;
    if (options.gain) {
        const std::optional<long double> gain = read_decimal(*options.gain);
        if (!gain) return UsageError{usage_prefix(options) + quoted_value("--gain", *options.gain) + ": is not a number"};
        if (!(*gain > 0)) return UsageError{usage_prefix(options) + quoted_value("--gain", *options.gain) + ": must be above zero"};
        // Stored in single precision, as the dialogue stores it: a gain past
        // its range would be infinite (and name its files "infdB").
        if (!(*gain <= std::numeric_limits<float>::max()))
            return UsageError{usage_prefix(options) + quoted_value("--gain", *options.gain) + ": is past what the design holds"};
        values.gain_db = *gain;
    }
    if (*options.kind == HornKind::conical) {
        if (options.waveguide) return refused_option(options, "--waveguide", "a conical horn is designed without a waveguide");
        return std::nullopt;
    }
    if (options.waveguide) {
        FeedWaveguide guide;
        if (auto e = take_value(options, "--waveguide", options.waveguide, read_feed_waveguide(*options.waveguide, options.unit), guide))
            return e;
        values.guide = guide;
        return std::nullopt;
    }
    // As the dialogue recommends: the row whose band holds the stored frequency.
    HornInput input;
    apply_frequency_ghz(input, values.frequency_ghz);
    const std::optional<WaveguideRow> row = find_waveguide_for_frequency(input.freq_mhz);
    if (!row)
        return UsageError{usage_prefix(options) + quoted_value("--frequency", *options.frequency) +
                          ": no waveguide of the table (1.12 to 140 GHz) has it in its band; name one with --waveguide"};
    values.guide = feed_waveguide(*row);
    return std::nullopt;
}

bool is_measured(const Options& options) { return options.mouth || options.diameter || options.length || options.throat; }

std::optional<UsageError> read_measured_horn(const Options& options, MeasuredHorn& horn) {
    horn.kind = *options.kind;
    if (!options.length) return missing_option(options, "--length", "the axial length from the throat to the mouth");
    if (auto e = take_value(options, "--length", options.length, read_length_m(*options.length, options.unit), horn.axial_length_m))
        return e;
    if (horn.kind == HornKind::conical) {
        if (options.mouth) return refused_option(options, "--mouth", "a conical horn's mouth is given by --diameter");
        if (options.waveguide) return refused_option(options, "--waveguide", "a conical horn's feed is given by --throat");
        if (!options.diameter) return missing_option(options, "--diameter", "the mouth's inside diameter");
        if (!options.throat) return missing_option(options, "--throat", "the inside diameter where the cone meets its feed");
        if (auto e = take_value(options, "--diameter", options.diameter, read_length_m(*options.diameter, options.unit), horn.mouth_diameter_m))
            return e;
        if (auto e = take_value(options, "--throat", options.throat, read_length_m(*options.throat, options.unit), horn.throat_diameter_m))
            return e;
        if (!(horn.mouth_diameter_m > horn.throat_diameter_m))
            return UsageError{usage_prefix(options) + quoted_value("--diameter", *options.diameter) +
                              ": the mouth is not wider than the throat"};
        return std::nullopt;
    }
    if (options.diameter) return refused_option(options, "--diameter", "a rectangular horn's mouth is given by --mouth AxB");
    if (options.throat) return refused_option(options, "--throat", "a rectangular horn's feed is given by --waveguide");
    if (!options.waveguide) return missing_option(options, "--waveguide", "the feed (WG16, WR90, R100 or AxB)");
    if (!options.mouth) return missing_option(options, "--mouth", "the mouth's inside dimensions AxB");
    if (auto e = take_value(options, "--waveguide", options.waveguide, read_feed_waveguide(*options.waveguide, options.unit), horn.guide))
        return e;
    LengthPair mouth;
    if (auto e = take_value(options, "--mouth", options.mouth, read_length_pair_m(*options.mouth, options.unit), mouth)) return e;
    horn.mouth_a_m = mouth.first_m;
    horn.mouth_b_m = mouth.second_m;
    const long double a = horn.guide.wg_a_m, b = horn.guide.wg_b_m;
    auto mouth_error = [&](const std::string& reason) {
        return UsageError{usage_prefix(options) + quoted_value("--mouth", *options.mouth) + ": " + reason};
    };
    // Compared as the guide's sides are stored, in single precision, so that
    // a mouth of the guide's own size typed in full is not smaller than it.
    if (store(horn.mouth_a_m) < horn.guide.wg_a_m || store(horn.mouth_b_m) < horn.guide.wg_b_m) {
        const bool inch = options.unit == LengthUnit::inch;
        char guide[120];
        std::snprintf(guide, sizeof guide, inch ? "%.3f in by %.3f in" : "%.2f mm by %.2f mm",
                      static_cast<double>(a * (inch ? 1000 / mm_per_inch : 1000)),
                      static_cast<double>(b * (inch ? 1000 / mm_per_inch : 1000)));
        return mouth_error(std::string("the mouth is smaller than the waveguide (") + guide + ")");
    }
    // A sectoral horn flares in one plane only: its other side is the guide's.
    const bool e_sectoral = horn.kind == HornKind::e_sectoral, h_sectoral = horn.kind == HornKind::h_sectoral;
    if (e_sectoral && std::fabs(horn.mouth_a_m - a) > a / 100)
        return mouth_error("an E-plane sectoral horn's A is the waveguide's broad side; a horn flared in both "
                           "planes is pyramidal");
    if (h_sectoral && std::fabs(horn.mouth_b_m - b) > b / 100)
        return mouth_error("an H-plane sectoral horn's B is the waveguide's narrow side; a horn flared in both "
                           "planes is pyramidal");
    if (e_sectoral) horn.mouth_a_m = a;
    if (h_sectoral) horn.mouth_b_m = b;
    if (horn.kind == HornKind::pyramidal && (horn.mouth_a_m == a || horn.mouth_b_m == b))
        return mouth_error("a pyramidal horn flares in both planes; one that flares in one is sectoral");
    return std::nullopt;
}

// ---- output -----------------------------------------------------------------

// Writes the text on standard output; false (with a line on standard
// error) when it could not be written whole.
bool write_standard_output(const std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0 &&
        !std::ferror(stdout))
        return true;
    std::fprintf(stderr, "vantorix: cannot write the output: %s\n", std::strerror(errno));
    return false;
}

std::string formatted(const FigureReport& report, const Options& options) {
    switch (options.format) {
        case Format::text: return report_text(report, options.unit);
        case Format::json: return report_json(report, options.unit);
        case Format::csv: return report_csv(report, options.unit);
    }
    return {};
}

int report_status(const FigureReport& report) { return report.checks.empty() ? 0 : check_failure_status; }

// "Optimum-gain pyramidal horn for 10.368 GHz and 20 dB": the report's title
// up to its comma, with the design's frequency and gain as stored.
std::string designed_title(const DesignedHorn& horn) {
    const std::string title = designed_horn_report(horn).title;
    char design[80];
    std::snprintf(design, sizeof design, " for %.6g GHz and %.6g dB", static_cast<double>(horn.record.input.freq_mhz) / 1000,
                  static_cast<double>(horn.record.input.gain_db));
    return title.substr(0, title.find(',')) + design;
}
// The solid's files and walls: --wall thick, else the sheet's, else 2 mm for a print.
ModelChoice model_choice(const Options& options, const WorkshopSettings& workshop) {
    ModelChoice model = options.model;
    const std::optional<long double> wall =
        options.wall ? read_workshop_length_mm(*options.wall, options.unit).value : std::nullopt;
    model.wall_mm = static_cast<double>(wall && *wall > 0                   ? *wall
                                        : workshop.sheet_thickness_mm > 0 ? workshop.sheet_thickness_mm
                                                                          : 2.0L);
    if (options.printer_volume)
        if (const std::optional<PrinterVolume> printer = read_printer_volume_mm(*options.printer_volume, options.unit).value)
            for (int k = 0; k < 3; ++k) model.printer_mm[k] = static_cast<double>(printer->mm[k]);
    return model;
}

// --tabs and --sheet, in the chosen unit, as millimetres for the saved
// templates: 0 (none, the default) up to 1000 mm.
std::optional<UsageError> read_workshop_settings(const Options& options, WorkshopSettings& settings) {
    settings.unit = options.unit;
    settings.joint = options.joint;
    const struct {
        const char* option;
        const std::optional<std::string>& text;
        Real& mm;
    } lengths[] = {{"--tabs", options.tabs, settings.tab_width_mm}, {"--sheet", options.sheet, settings.sheet_thickness_mm}};
    if (options.wall) {
        const ReadValue<long double> wall = read_workshop_length_mm(*options.wall, options.unit);
        if (!wall.value || !(*wall.value > 0))
            return UsageError{usage_prefix(options) + quoted_value("--wall", *options.wall) + ": " +
                              (wall.value ? std::string("must be above zero") : wall.reason)};
        if (!options.model.step && !options.model.stl)
            return UsageError{usage_prefix(options) + "--wall: belongs to --model (the solid's walls)"};
    }
    if (options.printer_volume) {
        const ReadValue<PrinterVolume> printer = read_printer_volume_mm(*options.printer_volume, options.unit);
        if (!printer.value)
            return UsageError{usage_prefix(options) + quoted_value("--printer-volume", *options.printer_volume) + ": " + printer.reason};
        if (!options.model.stl)
            return UsageError{usage_prefix(options) + "--printer-volume: belongs to --model stl (the print's parts)"};
    }
    if (options.band) {
        const ReadValue<FrequencyBand> band = read_band_ghz(*options.band);
        if (!band.value) return UsageError{usage_prefix(options) + quoted_value("--band", *options.band) + ": " + band.reason};
        settings.band_low_ghz = band.value->low_ghz;
        settings.band_high_ghz = band.value->high_ghz;
    }
    for (const auto& length : lengths) {
        if (!length.text) continue;
        const ReadValue<long double> mm = read_workshop_length_mm(*length.text, options.unit);
        if (!mm.value) return UsageError{usage_prefix(options) + quoted_value(length.option, *length.text) + ": " + mm.reason};
        length.mm = *mm.value;
    }
    return std::nullopt;
}

// The status of a run that may both fail a check (4) and fail to save a
// file (3): 5 for both, so that a script can tell that nothing was lost
// only from 4.
int with_save_status(int status, int save_status) {
    if (status == check_failure_status && save_status == save_failure_status) return check_and_save_failure_status;
    return std::max(status, save_status);
}

// --flange cover for a horn whose feed has no cover flange in the table.
std::optional<UsageError> read_max_runs(const Options& options, int& runs) {
    if (!options.max_runs) return std::nullopt;
    const std::optional<long double> n = read_decimal(*options.max_runs);
    if (!n || !(*n >= 1 && *n <= 1000) || *n != std::floor(*n))
        return UsageError{usage_prefix(options) + quoted_value("--max-runs", *options.max_runs) + ": needs a whole number from 1 to 1000"};
    runs = static_cast<int>(*n);
    return std::nullopt;
}


std::optional<UsageError> refused_flange(const Options& options, const std::optional<FeedWaveguide>& guide) {
    if (options.joint != FeedJoint::cover) return std::nullopt;
    if (options.kind && *options.kind == HornKind::conical)
        return refused_option(options, "--flange cover", "the conical horn's round throat guide has no cover flange");
    if (!guide || !cover_flange(guide->wg_number))
        return refused_option(options, "--flange cover",
                       guide && guide->wg_number
                           ? ("WG" + std::to_string(guide->wg_number) + " has no cover flange in the table (WG16 to WG22 have)").c_str()
                           : "a custom guide has no standard flange");
    return std::nullopt;
}
