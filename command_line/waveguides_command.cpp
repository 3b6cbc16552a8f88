#include "command_line/waveguides_command.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "command_line/command_options.h"
#include "command_line/subcommands.h"
#include "waveguide/waveguide_names.h"
#include "waveguide/waveguide_table.h"
#include "waveguide/wr_series.h"

// vantorix waveguides [--format text|json]: the guides --waveguide takes by
// name, the table's twelve (those the dialogue recommends) and the WR
// series beside them, with their inside dimensions and bands.
int run_waveguides_command(int argc, char** argv) {
    bool json = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-h" || a == "--help") {
            return write_standard_output("Usage: vantorix waveguides [--format text|json]\n\n"
                                "Lists the waveguides --waveguide takes by name: the table's twelve (WG6 to WG28,\n"
                                "with their WR and IEC names; the dialogue recommends these) and the other sizes\n"
                                "of the EIA WR series (WR975 to WR10), with their inside dimensions in millimetres\n"
                                "and inches and their recommended bands.\n")
                       ? 0
                       : 1;
        }
        if ((a == "--format" && i + 1 < argc) || a.starts_with("--format=")) {
            const std::string value = a == "--format" ? argv[++i] : a.substr(9);
            if (value == "json") json = true;
            else if (value != "text") {
                say("vantorix waveguides: --format '" + value + "': is not text or json");
                return subcommand_usage_status;
            }
            continue;
        }
        say("vantorix waveguides: unknown option '" + a + "'");
        return subcommand_usage_status;
    }
    auto number = [](double v) {
        char text[40];
        std::snprintf(text, sizeof text, "%.10g", v);
        return std::string(text);
    };
    std::string text = json ? "{\"waveguides\": [\n" : "Name    WR      IEC     inside a x b (mm)      inside a x b (in)   band (GHz)\n";
    bool first = true;
    auto add = [&](const std::string& name, int wr, int iec, double a_in, double b_in, double low, double high,
                   bool table) {
        const double a_mm = a_in * 25.4, b_mm = b_in * 25.4;
        if (json) {
            text += std::string(first ? "" : ",\n") + "  {\"name\": \"" + name + "\", \"wr\": \"WR" + std::to_string(wr) +
                    "\", \"iec\": " + (iec ? "\"R" + std::to_string(iec) + "\"" : std::string("null")) +
                    ", \"a_mm\": " + number(a_mm) + ", \"b_mm\": " + number(b_mm) + ", \"a_in\": " + number(a_in) +
                    ", \"b_in\": " + number(b_in) + ", \"band_ghz\": [" + number(low) + ", " + number(high) +
                    "], \"in_the_dialogue_table\": " + (table ? "true" : "false") + "}";
        } else {
            char line[160], iec_name[16] = "-";
            if (iec) std::snprintf(iec_name, sizeof iec_name, "R%d", iec);
            std::snprintf(line, sizeof line, "%-7s WR%-5d %-7s %8.3f x %-8.3f %9.3f x %-7.3f %7.2f to %.2f\n", name.c_str(),
                          wr, iec_name, a_mm, b_mm, a_in, b_in, low, high);
            text += line;
        }
        first = false;
    };
    // The table's figures are stored floats: taken as the decimals they were written as.
    auto decimal = [](float v) {
        char text[40];
        const auto end = std::to_chars(text, text + sizeof text, v).ptr;
        return std::strtod(std::string(text, end).c_str(), nullptr);
    };
    for (std::size_t i = 0; i < waveguide_rows.size(); ++i) {
        const WaveguideRow& row = waveguide_rows[i];
        const WaveguideNames& names = waveguide_names[i];
        add("WG" + std::to_string(row.wg_number), names.wr_number, names.iec_number, decimal(row.broad_in),
            decimal(row.narrow_in), decimal(row.f_low_ghz), decimal(row.f_high_ghz), true);
    }
    for (const WrGuide& g : wr_series)
        add("WR" + std::to_string(g.wr_number), g.wr_number, 0, g.broad_in, g.narrow_in, g.band_low_ghz, g.band_high_ghz,
            false);
    text += json ? "\n]}\n" : "";
    return write_standard_output(text) ? 0 : 1;
}
