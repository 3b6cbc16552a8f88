#pragma once
// A report as a list of named figures, written three ways from the same
// list: a readable text in the chosen unit, one JSON object whose keys carry
// their units (aperture_a_mm), and CSV (one header line, one line per row).

#include <optional>
#include <string>
#include <vector>

#include "analysis/horn_checks.h"
#include "text/user_lengths.h"

// What a figure measures, and so its unit: lengths are held in metres and
// shown in millimetres or inches, the rest in the unit named.
enum class Quantity { length, angle_deg, level_db, frequency_ghz, ratio, db_per_m, temperature_k, db_per_k, text };

struct Figure {
    std::string key;     // without its unit: "aperture_a"
    std::string label;   // for the text: "Mouth A (H-plane)"
    Quantity quantity = Quantity::ratio;
    std::optional<long double> value;  // none: undefined (null in JSON, empty in CSV, "none" in the text)
    int decimals = 2;    // in the text; lengths in inches always have three
    std::string text;    // the value of a Quantity::text figure
    // The value is a stored single-precision figure (the design's record):
    // JSON and CSV then give the shortest decimal, in the unit shown, that
    // reads back to that float (22.86, not 22.859999909996986).
    bool single = false;
    // A text figure of failed checks: JSON lists them as {code, message}
    // (as a report's "checks"), CSV and the text give the codes.
    std::vector<HornCheck> checks;
};

// The failed checks as a figure of a row (a sweep's point).
inline Figure checks_figure(std::string key, std::string label, const std::vector<HornCheck>& checks) {
    std::string codes;
    for (const HornCheck& check : checks) codes += (codes.empty() ? "" : " ") + check.code;
    Figure f{std::move(key), std::move(label), Quantity::text, std::nullopt, 0, codes, false, {}};
    f.checks = checks;
    f.single = true;  // (marks it as a list of checks for JSON)
    return f;
}

// The figure marked as a stored single-precision value.
inline Figure stored(Figure figure) {
    figure.single = true;
    return figure;
}

// The figures of each quantity, with the decimals the text gives them
// unless said; none: undefined.
inline Figure length_figure(std::string key, std::string label, std::optional<long double> metres, int decimals = 1) {
    return {std::move(key), std::move(label), Quantity::length, metres, decimals, {}, false, {}};
}
inline Figure angle_figure(std::string key, std::string label, std::optional<long double> degrees, int decimals = 1) {
    return {std::move(key), std::move(label), Quantity::angle_deg, degrees, decimals, {}, false, {}};
}
inline Figure level_figure(std::string key, std::string label, std::optional<long double> db, int decimals = 2) {
    return {std::move(key), std::move(label), Quantity::level_db, db, decimals, {}, false, {}};
}
inline Figure frequency_figure(std::string key, std::string label, std::optional<long double> ghz, int decimals = 3) {
    return {std::move(key), std::move(label), Quantity::frequency_ghz, ghz, decimals, {}, false, {}};
}
inline Figure ratio_figure(std::string key, std::string label, std::optional<long double> value, int decimals = 3) {
    return {std::move(key), std::move(label), Quantity::ratio, value, decimals, {}, false, {}};
}
inline Figure temperature_figure(std::string key, std::string label, std::optional<long double> kelvin, int decimals = 1) {
    return {std::move(key), std::move(label), Quantity::temperature_k, kelvin, decimals, {}, false, {}};
}
inline Figure text_figure(std::string key, std::string label, std::string value) {
    return {std::move(key), std::move(label), Quantity::text, std::nullopt, 0, std::move(value), false, {}};
}

struct ReportSection {
    std::string heading;  // none for the first lines
    std::vector<Figure> figures;
};

// Rows of the same figures (a search's runs): in the text a line a row
// under the heading, in JSON an array of objects under the key; CSV, one
// row of the report, leaves them out.
struct ReportTable {
    std::string key;      // "full_wave_runs"
    std::string heading;  // "Full-wave runs"
    std::vector<std::vector<Figure>> rows;
};

struct FigureReport {
    std::string title;                 // the text's first line
    std::vector<ReportSection> sections;
    std::vector<ReportTable> tables;   // after the sections
    std::vector<std::string> notes;    // sentences, in the text after the figures and in JSON as "notes"
    std::vector<HornCheck> checks;     // the failed checks; empty when all pass
};

// The key with its unit: aperture_a_mm or aperture_a_in, beamwidth_e_deg,
// gain_db, frequency_ghz; a ratio or a text keeps its key.
std::string figure_key(const Figure& figure, LengthUnit unit);

// The figure's value in the text: the decimals given (format_mask's
// rounding), lengths in millimetres or in inches with three decimals.
std::string figure_value_text(const Figure& figure, LengthUnit unit);

// The value as JSON and CSV carry it: the unit's value in double precision.
std::optional<double> figure_value(const Figure& figure, LengthUnit unit);

std::string report_text(const FigureReport& report, LengthUnit unit);
std::string report_json(const FigureReport& report, LengthUnit unit);
// The same object on one line (JSON lines), the line's end after it.
std::string report_json_line(const FigureReport& report, LengthUnit unit);
// The header and the row of every figure in the sections, then "notes"
// (the notes' sentences) and "checks" (the failed checks' codes, separated
// by spaces).
std::string report_csv(const FigureReport& report, LengthUnit unit);

// CSV of several rows of the same figures: the header from the first row.
std::string rows_csv(const std::vector<std::vector<Figure>>& rows, LengthUnit unit);
// JSON: {"horn": {the report's figures and checks}, "points": [{a row's figures}, ...]}.
// In JSON the feed guide is one object: "waveguide": {"name", "wr", "iec",
// "a_mm", "b_mm", "band_ghz": [low, high]} (lengths in the unit's keys);
// CSV keeps its flat columns (waveguide, waveguide_a_mm, ..., band_high_ghz).
std::string rows_json(const FigureReport& horn, const std::vector<std::vector<Figure>>& rows, LengthUnit unit);

// The same in parts, for rows written as they are computed: the CSV header
// (from a row) and each row; the JSON document's head, each point (the
// first without the comma), and its tail (after at least one point, or none).
std::string rows_csv_header(const std::vector<Figure>& row, LengthUnit unit);
std::string rows_csv_row(const std::vector<Figure>& row, LengthUnit unit);
std::string rows_json_head(const FigureReport& horn, LengthUnit unit);
std::string rows_json_point(const std::vector<Figure>& row, LengthUnit unit, bool first);
std::string rows_json_tail(bool any_point);
