#include "command_line/figure_report.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "text/format_mask.h"

namespace {

using Json = nlohmann::ordered_json;

const char* unit_suffix(Quantity quantity, LengthUnit unit) {
    switch (quantity) {
        case Quantity::length: return unit == LengthUnit::inch ? "_in" : "_mm";
        case Quantity::angle_deg: return "_deg";
        case Quantity::level_db: return "_db";
        case Quantity::frequency_ghz: return "_ghz";
        case Quantity::db_per_m: return "_db_per_m";
        case Quantity::temperature_k: return "_k";
        case Quantity::db_per_k: return "_db_per_k";
        case Quantity::ratio:
        case Quantity::text: return "";
    }
    return "";
}

const char* unit_text(Quantity quantity, LengthUnit unit) {
    switch (quantity) {
        case Quantity::length: return length_unit_text(unit);
        case Quantity::angle_deg: return " deg";
        case Quantity::level_db: return " dB";
        case Quantity::frequency_ghz: return " GHz";
        case Quantity::db_per_m: return " dB/m";
        case Quantity::temperature_k: return " K";
        case Quantity::db_per_k: return " dB/K";
        case Quantity::ratio:
        case Quantity::text: return "";
    }
    return "";
}

// The value in the unit, in extended precision: millimetres as the
// dialogue's reports take them (the metre value times 1000).
long double unit_value(const Figure& figure, LengthUnit unit) {
    if (figure.quantity != Quantity::length) return *figure.value;
    if (unit == LengthUnit::inch) return *figure.value * 1000 / mm_per_inch;
    return *figure.value * 1000;
}

std::string number_text(double value) {
    char text[40];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string csv_field(const std::string& text) {
    if (text.find_first_of(",\"\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string csv_value(const Figure& figure, LengthUnit unit) {
    if (figure.quantity == Quantity::text) return csv_field(figure.text);
    const std::optional<double> value = figure_value(figure, unit);
    return value ? number_text(*value) : std::string();
}

Json checks_json(const std::vector<HornCheck>& checks) {
    Json list = Json::array();
    for (const HornCheck& check : checks) list.push_back({{"code", check.code}, {"message", check.message}});
    return list;
}

// The guide's flat figures as one object (figure_report.h).
void nest_waveguide(Json& object, LengthUnit unit) {
    const std::string u = unit == LengthUnit::inch ? "_in" : "_mm";
    const bool named = object.contains("waveguide") && object["waveguide"].is_string();
    if (!named && !object.contains("waveguide_a" + u)) return;
    Json guide = Json::object();
    if (named) {  // "WG16 (WR90, R100)", or "custom"
        const std::string names = object["waveguide"].get<std::string>();
        const std::size_t open = names.find(" ("), comma = names.find(", "), close = names.find(')');
        guide["name"] = open == std::string::npos ? names : names.substr(0, open);
        guide["wr"] = open != std::string::npos && comma != std::string::npos ? Json(names.substr(open + 2, comma - open - 2)) : Json();
        guide["iec"] = comma != std::string::npos && close != std::string::npos ? Json(names.substr(comma + 2, close - comma - 2)) : Json();
    }
    for (const char* side : {"a", "b"}) {
        const std::string flat = std::string("waveguide_") + side + u;
        if (object.contains(flat)) {
            guide[std::string(side) + u] = object[flat];
            object.erase(flat);
        }
    }
    if (object.contains("band_low_ghz") && object.contains("band_high_ghz")) {
        guide["band_ghz"] = object["band_low_ghz"].is_null() ? Json() : Json::array({object["band_low_ghz"], object["band_high_ghz"]});
        object.erase("band_low_ghz");
        object.erase("band_high_ghz");
    }
    object["waveguide"] = guide;
}

void add_figures(Json& object, const std::vector<Figure>& figures, LengthUnit unit) {
    for (const Figure& figure : figures) {
        const std::string key = figure_key(figure, unit);
        if (figure.quantity == Quantity::text && figure.single) {
            object[key] = checks_json(figure.checks);
        } else if (figure.quantity == Quantity::text) {
            object[key] = figure.text;
        } else if (const std::optional<double> value = figure_value(figure, unit)) {
            object[key] = *value;
        } else {
            object[key] = nullptr;
        }
    }
}

Json report_object(const FigureReport& report, LengthUnit unit) {
    Json object = Json::object();
    for (const ReportSection& section : report.sections) add_figures(object, section.figures, unit);
    nest_waveguide(object, unit);
    for (const ReportTable& table : report.tables) {
        Json rows = Json::array();
        for (const std::vector<Figure>& row : table.rows) {
            Json point = Json::object();
            add_figures(point, row, unit);
            rows.push_back(point);
        }
        object[table.key] = rows;
    }
    object["notes"] = report.notes;
    object["checks"] = checks_json(report.checks);
    return object;
}

std::string check_codes(const std::vector<HornCheck>& checks) {
    std::string codes;
    for (const HornCheck& check : checks) {
        if (!codes.empty()) codes += ' ';
        codes += check.code;
    }
    return codes;
}

}  // namespace

std::string figure_key(const Figure& figure, LengthUnit unit) { return figure.key + unit_suffix(figure.quantity, unit); }

std::optional<double> figure_value(const Figure& figure, LengthUnit unit) {
    if (figure.quantity == Quantity::text || !figure.value || !std::isfinite(*figure.value)) return std::nullopt;
    const long double shown = unit_value(figure, unit);
    if (!figure.single) return static_cast<double>(shown);
    // The fewest significant digits of the shown value that, taken back to
    // the stored unit, round to the stored float again.
    const float stored = static_cast<float>(*figure.value);
    const long double back = figure.quantity != Quantity::length ? 1.0L
                             : unit == LengthUnit::inch          ? mm_per_inch / 1000
                                                                 : 1.0L / 1000;
    for (int digits = 1; digits <= 17; ++digits) {
        char text[48];
        std::snprintf(text, sizeof text, "%.*Lg", digits, shown);
        const long double read = std::strtold(text, nullptr);
        if (static_cast<float>(read * back) == stored) return static_cast<double>(std::strtod(text, nullptr));
    }
    return static_cast<double>(shown);
}

std::string figure_value_text(const Figure& figure, LengthUnit unit) {
    if (figure.quantity == Quantity::text) return figure.text;
    if (!figure.value) return "none";
    if (figure.quantity == Quantity::length && unit == LengthUnit::inch) return inches_text(*figure.value * 1000);
    // A mask of one digit before the point widens to the value's digits; a
    // negative value has one more place, for its sign (-0.68, not -.68).
    std::string mask = unit_value(figure, unit) < 0 ? "##" : "#";
    if (figure.decimals > 0) {
        mask += '.';
        mask.append(static_cast<std::size_t>(figure.decimals), '#');
    }
    return format_mask(mask, {unit_value(figure, unit)});
}

std::string report_text(const FigureReport& report, LengthUnit unit) {
    std::string text = report.title + "\n";
    for (const ReportSection& section : report.sections) {
        text += "\n";
        if (!section.heading.empty()) text += section.heading + "\n";
        for (const Figure& figure : section.figures) {
            std::string line = "  " + figure.label;
            line.resize(std::max<std::size_t>(line.size() + 1, 38), ' ');
            line += figure_value_text(figure, unit);
            if (figure.value || figure.quantity == Quantity::text) line += unit_text(figure.quantity, unit);
            text += line + "\n";
        }
    }
    for (const ReportTable& table : report.tables) {
        text += "\n" + table.heading + "\n";
        for (const std::vector<Figure>& row : table.rows) {
            std::string line = " ";
            for (const Figure& figure : row) {
                line += "  " + figure.label + " " + figure_value_text(figure, unit);
                if (figure.value || figure.quantity == Quantity::text) line += unit_text(figure.quantity, unit);
            }
            text += line + "\n";
        }
    }
    if (!report.notes.empty()) {
        text += "\n";
        for (const std::string& note : report.notes) text += note + "\n";
    }
    text += "\n";
    if (report.checks.empty()) {
        text += "Checks: all passed\n";
    } else {
        text += "Checks: " + std::to_string(report.checks.size()) + " failed\n";
        for (const HornCheck& check : report.checks) text += "  " + check.code + ": " + check.message + "\n";
    }
    return text;
}

std::string report_json(const FigureReport& report, LengthUnit unit) {
    return report_object(report, unit).dump(2) + "\n";
}

std::string report_json_line(const FigureReport& report, LengthUnit unit) {
    return report_object(report, unit).dump() + "\n";
}

std::string report_csv(const FigureReport& report, LengthUnit unit) {
    std::vector<Figure> all;
    for (const ReportSection& section : report.sections) all.insert(all.end(), section.figures.begin(), section.figures.end());
    std::string notes;
    for (const std::string& note : report.notes) {
        if (!notes.empty()) notes += ' ';
        notes += note;
    }
    all.push_back(text_figure("notes", "Notes", notes));
    all.push_back(text_figure("checks", "Checks", check_codes(report.checks)));
    return rows_csv({all}, unit);
}

std::string rows_csv_header(const std::vector<Figure>& row, LengthUnit unit) {
    std::string text;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (i) text += ',';
        text += figure_key(row[i], unit);
    }
    return text + "\n";
}

std::string rows_csv_row(const std::vector<Figure>& row, LengthUnit unit) {
    std::string text;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (i) text += ',';
        text += csv_value(row[i], unit);
    }
    return text + "\n";
}

std::string rows_csv(const std::vector<std::vector<Figure>>& rows, LengthUnit unit) {
    if (rows.empty()) return {};
    std::string text = rows_csv_header(rows.front(), unit);
    for (const std::vector<Figure>& row : rows) text += rows_csv_row(row, unit);
    return text;
}

namespace {

// A dump of two spaces' indent set in at the given depth: every line after
// the first moved in by it.
std::string indented(const std::string& dump, std::size_t depth) {
    std::string out;
    for (char c : dump) {
        out += c;
        if (c == '\n') out.append(depth, ' ');
    }
    return out;
}

}  // namespace

// The whole document, {"horn": ..., "points": [...]} as nlohmann's dump
// with an indent of 2 writes it, in three parts so that the points can be
// written as they come.
std::string rows_json_head(const FigureReport& horn, LengthUnit unit) {
    return "{\n  \"horn\": " + indented(report_object(horn, unit).dump(2), 2) + ",\n  \"points\": [\n";
}

std::string rows_json_point(const std::vector<Figure>& row, LengthUnit unit, bool first) {
    Json point = Json::object();
    add_figures(point, row, unit);
    return (first ? "    " : ",\n    ") + indented(point.dump(2), 4);
}

std::string rows_json_tail(bool any_point) { return any_point ? "\n  ]\n}\n" : "  ]\n}\n"; }

std::string rows_json(const FigureReport& horn, const std::vector<std::vector<Figure>>& rows, LengthUnit unit) {
    if (rows.empty()) {
        Json object = Json::object();
        object["horn"] = report_object(horn, unit);
        object["points"] = Json::array();
        return object.dump(2) + "\n";
    }
    std::string text = rows_json_head(horn, unit);
    for (std::size_t i = 0; i < rows.size(); ++i) text += rows_json_point(rows[i], unit, i == 0);
    return text + rows_json_tail(true);
}
