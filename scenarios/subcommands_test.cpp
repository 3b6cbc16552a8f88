// The subcommands for scripts through the built program: each format and
// unit, the waveguide names, the errors and their statuses, the help
// texts, the checks' status, design --save and the sweep's plot.

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "test_support/file_text.h"
#include "test_support/program_run.h"
#include "test_support/scratch_folder.h"

namespace {

using Json = nlohmann::json;

ProgramRun run(const std::vector<std::string>& arguments) { return run_program("", arguments); }

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> csv_fields(const std::string& line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (char c : line) {
        if (c == '"') quoted = !quoted;
        else if (c == ',' && !quoted) fields.emplace_back();
        else fields.back() += c;
    }
    return fields;
}

const std::vector<std::string> pyramidal_10ghz = {"design", "pyramidal", "--frequency", "10", "--gain", "20"};
const std::vector<std::string> measured_horn = {"analyse", "pyramidal", "-f", "10", "-w", "WG16",
                                                "--mouth", "134.2x104.2", "--length", "156.5"};

std::vector<std::string> with(std::vector<std::string> arguments, const std::vector<std::string>& more) {
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

// Every subcommand in every format and unit: JSON parses with keys that name
// their units, CSV is a header and rows of as many fields, the text names
// its unit; inches are the millimetres over 25.4.
TEST(Subcommands, EachFormatAndUnitCarriesTheSameFigures) {
    const std::vector<std::vector<std::string>> commands = {
        pyramidal_10ghz,
        {"design", "conical", "-f", "10368MHz", "-g", "20"},
        {"design", "e-sectoral", "-f", "10.368GHz", "-g", "15"},
        {"design", "h-sectoral", "-f", "10", "-g", "15", "--metal", "brass"},
        measured_horn,
        {"analyse", "conical", "-f", "10", "-d", "132", "-t", "23", "-l", "160"},
        {"analyse", "e-sectoral", "-f", "10", "-w", "WR90", "--mouth", "22.86x150", "-l", "350"},
        {"analyse", "h-sectoral", "-f", "10", "-w", "R100", "--mouth", "340x10.16", "-l", "1200"},
    };
    for (const std::vector<std::string>& command : commands) {
        const std::string name = command[0] + " " + command[1];
        const ProgramRun json_mm = run(with(command, {"--format", "json"}));
        ASSERT_EQ(json_mm.status, 0) << name << json_mm.err;
        const Json mm = Json::parse(json_mm.out);
        EXPECT_TRUE(mm["checks"].is_array()) << name;
        EXPECT_TRUE(mm.contains("directivity_db") && mm["directivity_db"].is_number()) << name;
        EXPECT_TRUE(mm.contains("phase_centre_e_mm")) << name;

        // Inches: the same figures, read and written in inches.
        std::vector<std::string> in_inches = with(command, {"--format", "json", "--units", "in"});
        for (std::size_t i = 0; i < in_inches.size(); ++i) {
            const std::string& option = in_inches[i];
            if (option == "--mouth" || option == "-d" || option == "-t" || option == "-l" || option == "--length") {
                std::string& value = in_inches[i + 1];
                const std::size_t cross = value.find('x');
                auto inches = [](const std::string& mm) { return std::to_string(std::stod(mm) / 25.4); };
                value = cross == std::string::npos ? inches(value)
                                                   : inches(value.substr(0, cross)) + "x" + inches(value.substr(cross + 1));
            }
        }
        const ProgramRun json_in = run(in_inches);
        ASSERT_EQ(json_in.status, 0) << name << json_in.err;
        const Json in = Json::parse(json_in.out);
        int lengths = 0;
        for (const auto& item : mm.items()) {
            const std::string& key = item.key();
            if (key.size() > 3 && key.compare(key.size() - 3, 3, "_mm") == 0) {
                const std::string inch_key = key.substr(0, key.size() - 3) + "_in";
                ASSERT_TRUE(in.contains(inch_key)) << name << " " << inch_key;
                EXPECT_FALSE(in.contains(key)) << name;
                if (item.value().is_number()) {
                    EXPECT_NEAR(in[inch_key].get<double>() * 25.4, item.value().get<double>(),
                                1e-6 * std::fabs(item.value().get<double>()) + 1e-6)
                        << name << " " << key;
                }
                ++lengths;
            }
        }
        EXPECT_GE(lengths, 5) << name;

        const ProgramRun csv = run(with(command, {"--format", "csv"}));
        ASSERT_EQ(csv.status, 0) << name;
        const std::vector<std::string> rows = lines_of(csv.out);
        ASSERT_EQ(rows.size(), 2u) << name << csv.out;
        const std::vector<std::string> header = csv_fields(rows[0]), values = csv_fields(rows[1]);
        EXPECT_EQ(header.size(), values.size()) << name;
        EXPECT_EQ(header.back(), "checks") << name;
        for (std::size_t i = 0; i < header.size(); ++i)
            if (mm.contains(header[i]) && mm[header[i]].is_number()) {
                EXPECT_DOUBLE_EQ(std::stod(values[i]), mm[header[i]].get<double>()) << name << " " << header[i];
            }

        const ProgramRun text_mm = run(command), text_in = run(with(command, {"-u", "in"}));
        EXPECT_EQ(text_mm.status, 0) << name;
        EXPECT_NE(text_mm.out.find(" mm\n"), std::string::npos) << name;
        EXPECT_EQ(text_mm.out.find(" in\n"), std::string::npos) << name;
        EXPECT_EQ(text_in.out.find(" mm\n"), std::string::npos) << name;
        EXPECT_NE(text_mm.out.find("Checks: all passed\n"), std::string::npos) << name;
    }
}

// WG, WR and IEC names give the same design; a custom guide of the same
// inside gives the same figures without a band, and so without the band's
// check.
TEST(Subcommands, WaveguideNamesAndCustomGuides) {
    const ProgramRun named = run(with(pyramidal_10ghz, {"--format", "json"}));
    for (const char* name : {"WG16", "16", "wg16", "WR90", "R100"}) {
        const ProgramRun same = run(with(pyramidal_10ghz, {"--format", "json", "--waveguide", name}));
        EXPECT_EQ(same.status, 0) << name;
        EXPECT_EQ(same.out, named.out) << name;
    }
    // The guide is one object of its names, inside sides and band.
    const Json guide = Json::parse(named.out)["waveguide"];
    EXPECT_EQ(guide["name"], "WG16");
    EXPECT_EQ(guide["wr"], "WR90");
    EXPECT_EQ(guide["iec"], "R100");
    EXPECT_EQ(guide["band_ghz"], Json::array({8.2, 12.4}));

    const ProgramRun custom = run(with(pyramidal_10ghz, {"--format", "json", "-w", "22.86x10.16"}));
    const ProgramRun custom_in = run(with(pyramidal_10ghz, {"--format", "json", "-w", "0.9x0.4", "-u", "in"}));
    ASSERT_EQ(custom.status, 0) << custom.err;
    const Json a = Json::parse(named.out), b = Json::parse(custom.out), c = Json::parse(custom_in.out);
    EXPECT_EQ(b["waveguide"]["name"], "custom");
    EXPECT_TRUE(b["waveguide"]["band_ghz"].is_null());
    EXPECT_TRUE(b["waveguide"]["wr"].is_null());
    for (const char* key : {"mouth_a_mm", "mouth_b_mm", "axial_length_mm", "calculated_gain_db", "directivity_db"})
        EXPECT_EQ(b[key], a[key]) << key;
    // A stored float prints as the shortest decimal that reads back to it, in
    // either unit: the same float from the inches and the millimetres.
    EXPECT_EQ(static_cast<float>(c["mouth_a_in"].get<double>() * 0.0254L),
              static_cast<float>(b["mouth_a_mm"].get<double>() / 1000.0L));
    EXPECT_EQ(a["waveguide"]["a_mm"].dump(), "22.86");
    EXPECT_EQ(c["waveguide"]["a_in"].dump(), "0.9");
    EXPECT_EQ(lines_of(run(with(pyramidal_10ghz, {"--format", "csv"})).out)[1].find("22.859999"), std::string::npos);

    // Out of its band, WG16 fails the band's check (status 4, the result
    // printed all the same); the custom guide has no band to fail.
    const std::vector<std::string> at_14ghz = {"design", "pyramidal", "-f", "14", "-g", "20", "--format", "json"};
    const ProgramRun out_of_band = run(with(at_14ghz, {"-w", "WG16"}));
    EXPECT_EQ(out_of_band.status, 4);
    const Json failed = Json::parse(out_of_band.out);
    ASSERT_FALSE(failed["checks"].empty());
    bool band_check = false;
    for (const Json& check : failed["checks"]) {
        EXPECT_FALSE(check["message"].get<std::string>().empty());
        band_check = band_check || check["code"] == "waveguide_out_of_band";
    }
    EXPECT_TRUE(band_check) << out_of_band.out;
    EXPECT_TRUE(failed.contains("mouth_a_mm"));
    const ProgramRun no_band = run(with(at_14ghz, {"-w", "22.86x10.16"}));
    const Json no_band_json = Json::parse(no_band.out);
    for (const Json& check : no_band_json["checks"]) EXPECT_NE(check["code"], "waveguide_out_of_band");

    const ProgramRun text = run({"design", "pyramidal", "-f", "14", "-g", "20", "-w", "WG16"});
    EXPECT_EQ(text.status, 4);
    EXPECT_NE(text.out.find("  waveguide_out_of_band: "), std::string::npos) << text.out;
    // A gain too low for any horn: the design is printed, and says why.
    const ProgramRun too_low = run({"design", "pyramidal", "-f", "10", "-g", "5", "--format", "csv"});
    EXPECT_EQ(too_low.status, 4);
    EXPECT_EQ(csv_fields(lines_of(too_low.out).at(1)).back(), "no_real_horn");
}

// A wrong command line: one line on standard error naming the option and
// the reason, nothing on standard output, status 2.
TEST(Subcommands, WrongCommandLinesSayWhyInOneLineWithStatusTwo) {
    struct Case {
        std::vector<std::string> arguments;
        std::string said;  // a part of the line
    };
    const Case cases[] = {
        {{"design"}, "the horn's kind is missing"},
        {{"design", "trumpet", "-f", "10", "-g", "20"}, "unknown horn kind 'trumpet'"},
        {{"design", "pyramidal", "-g", "20"}, "--frequency is missing"},
        {{"design", "pyramidal", "-f", "10"}, "--gain is missing"},
        {{"design", "pyramidal", "-f", "ten", "-g", "20"}, "--frequency 'ten': is not a frequency"},
        {{"design", "pyramidal", "-f", "0", "-g", "20"}, "--frequency '0': must be above zero"},
        {{"design", "pyramidal", "-f", "-10", "-g", "20"}, "--frequency '-10': must be above zero"},
        {{"design", "pyramidal", "-f", "10", "-g", "x"}, "--gain 'x': is not a number"},
        {{"design", "pyramidal", "-f", "10", "-g", "1e39"}, "--gain '1e39': is past what the design holds"},
        {{"design", "pyramidal", "-f", "10", "-g"}, "-g needs a value"},
        {{"design", "pyramidal", "-f", "10", "-g", "20", "--units"}, "--units needs a value"},
        {{"design", "pyramidal", "-f", "10", "-g", "20", "--colour"}, "unknown option '--colour'"},
        {{"design", "pyramidal", "-f", "10", "-g", "20", "--mouth", "1x1"}, "unknown option '--mouth'"},
        {{"design", "pyramidal", "-f", "10", "-g", "20", "-w", "WG17"}, "--waveguide 'WG17': is not a waveguide"},
        {{"design", "pyramidal", "-f", "10", "-g", "20", "-u", "cm"}, "--units 'cm'"},
        {{"design", "pyramidal", "-f", "10", "-g", "20", "--format", "xml"}, "--format 'xml'"},
        {{"design", "pyramidal", "-f", "10", "-g", "20", "--metal", "gold"}, "--metal 'gold'"},
        {{"design", "pyramidal", "-f", "10", "-g", "20", "--tabs", "-1", "-s", "/tmp/vantorix-never"}, "--tabs '-1'"},
        {{"design", "pyramidal", "-f", "10", "-g", "20", "-u", "in", "--sheet", "40", "-s", "/tmp/vantorix-never"}, "--sheet '40'"},
        {{"design", "pyramidal", "-f", "10", "-g", "20", "--tabs", "5"}, "--tabs: belongs to --save"},
        {{"design", "pyramidal", "-f", "10", "-g", "20", "--paper", "letter"}, "--paper: belongs to --save"},
        {{"sweep", "pyramidal", "-f", "10", "-g", "20", "--from", "8", "--to", "9", "--step", "1", "--plot", "x.jpg"},
         "--plot 'x.jpg': its name must end in .svg or .png"},
        {{"analyse", "pyramidal", "-f", "10", "-w", "16", "-m", "50x40", "-l", "60", "--tabs", "6"}, "--tabs"},
        {{"design", "pyramidal", "-f", "10", "-g", "20", "--flange", "bolted"}, "--flange 'bolted': is not plate or cover"},
        {{"design", "pyramidal", "-f", "2.45", "-g", "15", "--flange", "cover", "-s", "/tmp/vantorix-never"},
         "--flange cover: WG8 has no cover flange"},
        {{"design", "pyramidal", "-f", "10", "-g", "20", "-w", "20x10", "--flange", "cover", "-s", "/tmp/vantorix-never"},
         "a custom guide"},
        {{"design", "conical", "-f", "10", "-g", "20", "--flange", "cover", "-s", "/tmp/vantorix-never"},
         "--flange cover: the conical horn"},
        {{"design", "pyramidal", "-f", "300", "-g", "20"}, "--frequency '300': no waveguide of the table"},
        {{"design", "conical", "-f", "10", "-g", "20", "-w", "16"}, "--waveguide: a conical horn"},
        {{"design", "pyramidal", "extra", "-f", "10", "-g", "20"}, "unexpected argument 'extra'"},
        {{"design", "--", "-f", "10"}, "unknown horn kind '-f'"},
        {{"analyse", "pyramidal", "-f", "10", "-w", "16", "--mouth", "20x8", "-l", "100"},
         "--mouth '20x8': the mouth is smaller than the waveguide (22.86 mm by 10.16 mm)"},
        {{"analyse", "pyramidal", "-f", "10", "-w", "16", "--mouth", "100", "-l", "100"}, "--mouth '100'"},
        {{"analyse", "pyramidal", "-f", "10", "-w", "16", "--mouth", "100x80"}, "--length is missing"},
        {{"analyse", "pyramidal", "-f", "10", "--mouth", "100x80", "-l", "100"}, "--waveguide is missing"},
        {{"analyse", "pyramidal", "-f", "10", "-w", "16", "--mouth", "100x80", "-l", "-1"}, "--length '-1'"},
        {{"analyse", "conical", "-f", "10", "-d", "100", "-l", "100"}, "--throat is missing"},
        {{"analyse", "conical", "-f", "10", "-d", "20", "-t", "30", "-l", "100"}, "not wider than the throat"},
        {{"analyse", "e-sectoral", "-f", "10", "-w", "16", "--mouth", "50x80", "-l", "100"}, "--mouth '50x80'"},
        {{"sweep", "pyramidal", "-f", "10", "-g", "20", "--from", "8", "--to", "12"}, "--step is missing"},
        {{"sweep", "pyramidal", "-f", "10", "-g", "20", "--from", "8", "--to", "7", "--step", "1"}, "--to: lies below"},
        {{"sweep", "pyramidal", "-f", "10", "-g", "20", "--from", "8", "--to", "12", "--step", "0"}, "--step '0'"},
        {{"sweep", "pyramidal", "-f", "10", "-g", "20", "--from", "1", "--to", "100", "--step", "1e-6"},
         "more than 1000000"},
        {{"sweep", "pyramidal", "-f", "10", "-g", "20", "--from", "8", "--to", "12", "--step", "0.000004"},
         "more than 1000000"},  // 1000001 frequencies, 8 and 12 GHz both counted
        {{"sweep", "pyramidal", "-f", "10", "-g", "20", "--from", "8", "--to", "12", "--step", "1", "--format", "text"},
         "--format 'text'"},
        {{"sweep", "pyramidal", "-w", "16", "--mouth", "100x80", "-l", "100", "-g", "20", "--from", "8", "--to", "9",
          "--step", "1"},
         "--gain: an existing horn"},
    };
    for (const Case& c : cases) {
        const ProgramRun wrong = run(c.arguments);
        std::string name;
        for (const std::string& a : c.arguments) name += a + " ";
        EXPECT_EQ(wrong.status, 2) << name;
        EXPECT_EQ(wrong.out, "") << name;
        EXPECT_EQ(lines_of(wrong.err).size(), 1u) << name << wrong.err;
        EXPECT_NE(wrong.err.find(c.said), std::string::npos) << name << wrong.err;
        EXPECT_EQ(wrong.err.rfind("vantorix " + c.arguments[0] + ": ", 0), 0u) << name << wrong.err;
    }
}

// Control bytes of the arguments never reach the terminal raw: every
// message escapes them (ESC as \x1B, a C1 CSI in UTF-8 as \xC2\x9B), the
// dialogue's command line as the subcommands'.
TEST(Subcommands, ControlBytesOfTheArgumentsAreEscaped) {
    const std::string esc = "\x1b[2J", c1 = "\xc2\x9b" "31m";
    const std::vector<std::string> cases[] = {
        {"design", "pyramidal", "-f", "1" + esc + "0", "-g", "20"},
        {"design", "trumpet" + c1, "-f", "10", "-g", "20"},
        {"design", "pyramidal", "-f", "10", "-g", "20", "--units", esc},
        {"design", "pyramidal", "-f", "10", "-g", "20", "--colour" + esc},
        {"sweep", "pyramidal", "-f", "10", "-g", "20", "--from", "8", "--to", "9", "--step", "1", "--plot",
         "/nonexistent/p" + esc + ".svg"},
        {"--paper", esc},
        {"--frob" + c1},
        {"extra" + esc},
    };
    for (const std::vector<std::string>& arguments : cases) {
        const ProgramRun wrong = run(arguments);
        SCOPED_TRACE(arguments[arguments.size() > 3 ? 3 : 0]);
        EXPECT_NE(wrong.status, 0);
        EXPECT_EQ(wrong.err.find('\x1b'), std::string::npos) << wrong.err;
        EXPECT_EQ(wrong.err.find("\xc2\x9b"), std::string::npos) << wrong.err;
        EXPECT_TRUE(wrong.err.find("\\x1B") != std::string::npos || wrong.err.find("\\xC2\\x9B") != std::string::npos)
            << wrong.err;
    }
}

// A signal while design --save writes its files ends the run by that
// signal, its hidden temporary file removed: SIGTERM, SIGINT and SIGHUP,
// each caught while a temporary file is there (the run is tried again,
// up to 20 times, when it ends before one is seen).
TEST(Subcommands, SignalsWhileSavingLeaveNoTemporaryFile) {
    for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal_number);
        bool caught = false;
        for (int attempt = 0; attempt < 20 && !caught; ++attempt) {
            ScratchFolder folder("vantorix-signal-save-");
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                const int null = open("/dev/null", O_WRONLY);
                dup2(null, 1), dup2(null, 2);
                execl(vantorix_binary(), "vantorix", "design", "h-sectoral", "-f", "10", "-g", "28", "--save",
                      folder.path.c_str(), static_cast<char*>(nullptr));
                _exit(127);
            }
            auto temporary_there = [&] {
                std::error_code ignored;
                for (const auto& entry : std::filesystem::directory_iterator(folder.path, ignored))
                    if (entry.path().filename().string().starts_with(".")) return true;
                return false;
            };
            int status = 0;
            for (;;) {
                if (temporary_there()) {
                    kill(child, signal_number);
                    caught = true;
                    break;
                }
                if (waitpid(child, &status, WNOHANG) == child) break;
                usleep(200);
            }
            if (!caught) continue;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            if (WIFEXITED(status)) {  // it finished before the signal came: try again
                caught = false;
                continue;
            }
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
            EXPECT_FALSE(temporary_there());
        }
        EXPECT_TRUE(caught) << "no run was caught writing";
    }
}

// A long sweep streams its rows: SIGINT once some have come ends it by the
// signal with every row written whole, the JSON closed so that it parses.
TEST(Subcommands, InterruptedSweepKeepsItsRowsWhole) {
    for (const char* format : {"csv", "json"}) {
        SCOPED_TRACE(format);
        ScratchFolder folder("vantorix-sweep-stop-");
        const std::string out = folder.file(std::string("rows.") + format);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int file = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(file, 1);
            execl(vantorix_binary(), "vantorix", "sweep", "pyramidal", "-f", "10", "-g", "20", "--from", "8", "--to",
                  "11.999996", "--step", "0.000004", "--format", format, static_cast<char*>(nullptr));
            _exit(127);
        }
        auto size = [&] {
            std::error_code missing;
            const auto bytes = std::filesystem::file_size(out, missing);
            return missing ? 0 : bytes;
        };
        for (int i = 0; i < 20000 && size() < 100000; ++i) usleep(500);
        kill(child, SIGINT);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
        const std::string text = file_text(out);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n');
        if (std::string(format) == "json") {
            const nlohmann::json document = nlohmann::json::parse(text);
            EXPECT_GT(document["points"].size(), 100u);
            EXPECT_LT(document["points"].size(), 1000000u);
        } else {
            std::istringstream lines(text);
            std::string line;
            std::getline(lines, line);
            const auto fields = std::count(line.begin(), line.end(), ',');
            int rows = 0;
            while (std::getline(lines, line)) {
                ++rows;
                EXPECT_EQ(std::count(line.begin(), line.end(), ','), fields) << line;
            }
            EXPECT_GT(rows, 100);
        }
    }
}

// The statuses of a design that fails a check, of one whose files cannot
// be saved, and of one that does both: 4, 3 and 5, so that a script can
// tell each; a horn that cannot be built fails its check and has nothing
// saved, deliberately: 4.
TEST(Subcommands, StatusesOfAFailedCheckAndAFailedSave) {
    ScratchFolder folder("vantorix-statuses-");
    std::ofstream(folder.file("a file")) << "not a folder";
    const std::string blocked = folder.file("a file") + "/inside";
    const struct {
        std::vector<std::string> arguments;
        int status;
    } cases[] = {
        {{"design", "pyramidal", "-f", "10", "-g", "20", "--save", folder.file("fine")}, 0},
        {{"design", "pyramidal", "-f", "13", "-g", "20", "-w", "16", "--save", folder.file("out of band")}, 4},
        {{"design", "pyramidal", "-f", "10", "-g", "20", "--save", blocked}, 3},
        {{"design", "pyramidal", "-f", "13", "-g", "20", "-w", "16", "--save", blocked}, 5},
        {{"design", "pyramidal", "-f", "10", "-g", "9", "--save", folder.file("no horn")}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments[5] + " " + c.arguments.back());
        const ProgramRun r = run(c.arguments);
        EXPECT_EQ(r.status, c.status) << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.file("no horn")));
    EXPECT_NE(run(cases[4].arguments).err.find("vantorix: nothing saved: No horn can be built"), std::string::npos);
}

// design --batch: one design a row, as design designs it (the same figures
// but the beam figures, which need the cuts), CSV under one header or JSON
// lines; a row that cannot be read is said with its line and left out.
TEST(Subcommands, BatchDesignsOneRowEach) {
    ScratchFolder folder("vantorix-batch-");
    std::ofstream(folder.file("rows.csv")) << "frequency_ghz,gain_db,waveguide\n10,20\n# a note\n\n10.368,15,WG16\n"
                                              "ten,20\n12,25,20x10\n";
    const ProgramRun csv = run({"design", "pyramidal", "--batch", folder.file("rows.csv")});
    EXPECT_EQ(csv.status, 2);  // for the row that could not be read
    EXPECT_EQ(csv.err, "vantorix design: --batch line 6: --frequency 'ten': is not a frequency (GHz, or with a suffix: "
                       "10.368GHz, 10368MHz)\n");
    const std::vector<std::string> rows = lines_of(csv.out);
    ASSERT_EQ(rows.size(), 4u);
    const std::vector<std::string> one = lines_of(run({"design", "pyramidal", "-f", "10", "-g", "20", "--format", "csv"}).out);
    EXPECT_EQ(rows[0], one[0]);  // the header of design's CSV
    EXPECT_EQ(csv_fields(rows[1])[csv_fields(rows[0]).size() - 1], csv_fields(one[1]).back());  // the same checks
    EXPECT_TRUE(rows[3].starts_with("pyramidal,12,25,custom,"));

    const ProgramRun json = run({"design", "pyramidal", "--batch", folder.file("rows.csv"), "--format", "json"});
    const std::vector<std::string> lines = lines_of(json.out);
    ASSERT_EQ(lines.size(), 3u);
    const Json first = Json::parse(lines[0]);
    const Json alone = Json::parse(run({"design", "pyramidal", "-f", "10", "-g", "20", "--format", "json"}).out);
    for (const char* key : {"mouth_a_mm", "axial_length_mm", "directivity_db", "gain_db", "wall_loss_db"})
        EXPECT_EQ(first[key], alone[key]) << key;
    EXPECT_TRUE(first["beamwidth_3db_e_deg"].is_null());
    // From standard input too; and none of the single design's options beside it.
    std::string in = "8.5,18\n";
    const ProgramRun piped = run_program(in, {"design", "conical", "--batch", "-"});
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(lines_of(piped.out).size(), 2u);
    EXPECT_EQ(run({"design", "conical", "--batch", "-", "-f", "10"}).status, 2);
}

// vantorix waveguides lists the table's twelve and the WR series beside
// them; --waveguide takes both, WR-90 as WR90, WR-75 as its inside sides.
TEST(Subcommands, WaveguidesListedAndTakenByTheirNames) {
    const ProgramRun text = run({"waveguides"});
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(lines_of(text.out).size(), 26u);  // a header and 25 guides
    const Json list = Json::parse(run({"waveguides", "--format", "json"}).out);
    ASSERT_EQ(list["waveguides"].size(), 25u);
    std::set<std::string> names;
    for (const Json& g : list["waveguides"]) {
        SCOPED_TRACE(g.dump());
        EXPECT_NEAR(g["a_mm"].get<double>(), g["a_in"].get<double>() * 25.4, 1e-9);
        EXPECT_GE(g["a_mm"].get<double>(), g["b_mm"].get<double>());
        EXPECT_LT(g["band_ghz"][0].get<double>(), g["band_ghz"][1].get<double>());
        // The band lies between TE10's cut-off and twice it, as a guide's must.
        const double cutoff = 299.792458 / (2 * g["a_mm"].get<double>());
        EXPECT_GT(g["band_ghz"][0].get<double>(), cutoff);
        EXPECT_LT(g["band_ghz"][1].get<double>(), 2 * cutoff);
        EXPECT_TRUE(names.insert(g["wr"].get<std::string>()).second);
    }
    EXPECT_EQ(list["waveguides"][5]["a_mm"].dump(), "22.86");
    const Json wr90 = Json::parse(run({"design", "pyramidal", "-f", "10", "-g", "20", "-w", "WR-90", "--format", "json"}).out);
    EXPECT_EQ(wr90["waveguide"]["name"], "WG16");
    const Json wr75 = Json::parse(run({"design", "pyramidal", "-f", "12", "-g", "20", "-w", "wr75", "--format", "json"}).out);
    EXPECT_EQ(wr75["waveguide"]["a_mm"].dump(), "19.05");
    EXPECT_EQ(wr75["waveguide"]["b_mm"].dump(), "9.525");
    EXPECT_EQ(run({"waveguides", "--format", "xml"}).status, 2);
}

// What the build sheet tells the workshop is in the JSON too, the same
// figures: the fold, the sheet, the probe and the section; the cone's
// throat, sector and throat guide.
TEST(Subcommands, TheBuildSheetsFiguresAreInTheJson) {
    ScratchFolder folder("vantorix-workshop-json-");
    auto one_decimal = [](double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", v);
        return std::string(text);
    };
    const Json pyramid = Json::parse(run({"design", "pyramidal", "-f", "10", "-g", "20", "--format", "json"}).out);
    ASSERT_EQ(run({"design", "pyramidal", "-f", "10", "-g", "20", "--save", folder.path}).status, 0);
    const std::string sheet = file_text(folder.file("pyramidal-10GHz-20dB-WG16-build.txt"));
    for (const std::string& said :
         {"by " + one_decimal(pyramid["fold_bend_deg"].get<double>()) + "\xc2\xb0",
          "at least " + one_decimal(pyramid["sheet_width_mm"].get<double>()) + " x " +
              one_decimal(pyramid["sheet_height_mm"].get<double>()) + " mm",
          "Corner edge            " + one_decimal(pyramid["corner_edge_mm"].get<double>()) + " mm",
          "Probe from back short  " + one_decimal(pyramid["probe_from_back_short_mm"].get<double>()) + " mm",
          "Section length         " + one_decimal(pyramid["feed_section_length_mm"].get<double>()) + " mm"})
        EXPECT_NE(sheet.find(said), std::string::npos) << said << "\n" << sheet;
    const Json cone = Json::parse(run({"design", "conical", "-f", "10", "-g", "20", "--format", "json"}).out);
    ASSERT_EQ(run({"design", "conical", "-f", "10", "-g", "20", "--save", folder.path}).status, 0);
    const std::string cone_sheet = file_text(folder.file("conical-10GHz-20dB-build.txt"));
    for (const std::string& said :
         {"Throat diameter d      " + one_decimal(cone["throat_diameter_mm"].get<double>()) + " mm",
          "radii " + one_decimal(cone["sector_inner_radius_mm"].get<double>()) + " and " +
              one_decimal(cone["sector_outer_radius_mm"].get<double>()) + " mm",
          "Tube                   " + one_decimal(cone["throat_guide_length_mm"].get<double>()) + " mm long"})
        EXPECT_NE(cone_sheet.find(said), std::string::npos) << said << "\n" << cone_sheet;
}

// --model step,stl writes the horn's solid beside the other files, for the
// four kinds, each STL one watertight part by admesh's reading; a program
// without its model module says so in one line, writes the other files and
// ends with status 3.
TEST(Subcommands, ModelsOfTheFourKinds) {
    ScratchFolder folder("vantorix-models-");
    const struct {
        std::vector<std::string> design;
        std::string stem;
    } cases[] = {
        {{"pyramidal", "-f", "10", "-g", "20", "--flange", "cover"}, "pyramidal-10GHz-20dB-WG16"},
        {{"e-sectoral", "-f", "10", "-g", "15"}, "e-sectoral-10GHz-15dB-WG16"},
        {{"h-sectoral", "-f", "10", "-g", "15", "--wall", "1.5"}, "h-sectoral-10GHz-15dB-WG16"},
        {{"conical", "-f", "10", "-g", "20", "--sheet", "0.5"}, "conical-10GHz-20dB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stem);
        std::vector<std::string> arguments = {"design"};
        arguments.insert(arguments.end(), c.design.begin(), c.design.end());
        arguments.insert(arguments.end(), {"--save", folder.path, "--model", "step,stl"});
        const ProgramRun saved = run(arguments);
        if (saved.err.find("not installed") != std::string::npos) GTEST_SKIP() << saved.err;
        ASSERT_EQ(saved.status, 0) << saved.err;
        // Standard output is the report alone: OpenCascade's writers say nothing on it.
        std::vector<std::string> report = {"design"};
        report.insert(report.end(), c.design.begin(), c.design.begin() + 5);  // the kind, -f and -g
        EXPECT_EQ(saved.out, run(report).out);
        EXPECT_NE(saved.err.find(c.stem + "-model.step, "), std::string::npos) << saved.err;
        EXPECT_NE(saved.err.find(c.stem + "-model.stl"), std::string::npos) << saved.err;
        const CommandRun admesh = run_command({"admesh", folder.file(c.stem + "-model.stl")});
        EXPECT_NE(admesh.out.find("Number of parts       :     1"), std::string::npos) << admesh.out;
        EXPECT_NE(admesh.out.find("Edges fixed           :     0"), std::string::npos) << admesh.out;
        EXPECT_NE(admesh.out.find("Backwards edges       :     0"), std::string::npos) << admesh.out;
        EXPECT_NE(file_text(folder.file(c.stem + "-model.step")).find("AUTOMOTIVE_DESIGN"), std::string::npos);
    }
    // The program alone in a folder of its own: no module beside it.
    const std::string alone = folder.file("bin");
    std::filesystem::create_directories(alone);
    std::filesystem::copy_file(vantorix_binary(), alone + "/vantorix");
    const CommandRun without = run_command({alone + "/vantorix", "design", "conical", "-f", "10", "-g", "20", "--save",
                                            folder.file("alone"), "--model", "stl"});
    EXPECT_EQ(without.status, 3);
    EXPECT_NE(without.err.find("model.stl: the 3D model module (OpenCascade) is not installed"), std::string::npos)
        << without.err;
    EXPECT_TRUE(std::filesystem::exists(folder.file("alone/conical-10GHz-20dB-build.txt")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("alone/conical-10GHz-20dB-model.stl")));
    EXPECT_EQ(run({"design", "conical", "-f", "10", "-g", "20", "--model", "stl"}).status, 2);  // without --save
    EXPECT_EQ(run({"design", "conical", "-f", "10", "-g", "20", "-s", folder.path, "--model", "obj"}).status, 2);
}

// A print taller than the printer: the parts beside the whole, and the
// build sheet says how they join; --printer-volume only where it can act.
TEST(Subcommands, APrintTallerThanThePrinterComesInParts) {
    ScratchFolder folder("vantorix-print-");
    const std::vector<std::string> design = {"design", "pyramidal", "-f", "10", "-g", "20", "--save", folder.path};
    std::vector<std::string> arguments = design;
    arguments.insert(arguments.end(), {"--model", "stl", "--printer-volume", "250x210x120"});
    const ProgramRun saved = run(arguments);
    if (saved.err.find("not installed") != std::string::npos) GTEST_SKIP() << saved.err;
    ASSERT_EQ(saved.status, 0) << saved.err;
    const std::string stem = folder.file("pyramidal-10GHz-20dB-WG16");
    for (const char* file : {"-model.stl", "-model-part1.stl", "-model-part2.stl"})
        EXPECT_TRUE(std::filesystem::is_regular_file(stem + file)) << file;
    EXPECT_FALSE(std::filesystem::exists(stem + "-model-part3.stl"));
    // Each part as a slicer reads it: one manifold part, sliced to G-code
    // for the printer's bed.
    for (const char* part : {"-model-part1.stl", "-model-part2.stl"}) {
        const CommandRun info = run_command({"slic3r", "--info", stem + part});
        if (info.status != 0 && info.out.empty()) GTEST_SKIP() << "no slic3r";
        EXPECT_NE(info.out.find("manifold = yes"), std::string::npos) << info.out;
        EXPECT_NE(info.out.find("number_of_parts =  1"), std::string::npos) << info.out;
        const CommandRun sliced = run_command({"slic3r", "--bed-shape", "0x0,250x0,250x210,0x210", "--layer-height",
                                               "0.2", "-o", stem + part + ".gcode", stem + part});
        EXPECT_EQ(sliced.status, 0) << sliced.out << sliced.err;
        EXPECT_GT(file_text(stem + part + ".gcode").size(), 10000u);
    }
    // Saved again for a printer that takes it whole: no part of the earlier
    // save is left beside the new files.
    std::vector<std::string> again = design;
    again.insert(again.end(), {"--model", "stl", "--printer-volume", "250x210x400"});
    ASSERT_EQ(run(again).status, 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(stem + "-model.stl"));
    for (const char* part : {"-model-part1.stl", "-model-part2.stl"}) EXPECT_FALSE(std::filesystem::exists(stem + part)) << part;
    ASSERT_EQ(run(arguments).status, 0);
    const std::string sheet = file_text(stem + "-build.txt");
    EXPECT_NE(sheet.find("THE PRINT  (250.0 x 210.0 x 120.0 mm printer)\n"
                         "  2 parts, model-part1.stl from the back short up, cut across the axis\n"
                         "  at 56.3 mm above the throat.\n"),
              std::string::npos)
        << sheet;
    const struct {
        std::vector<std::string> extra;
        std::string message;
    } refused[] = {
        {{"--model", "step", "--printer-volume", "250x210x210"}, "belongs to --model stl"},
        {{"--model", "stl", "--printer-volume", "250x210"}, "needs three lengths XxYxZ, each from 20 to 1000 mm"},
        {{"--model", "stl", "--units", "in", "--printer-volume", "0.5x8x8"}, "each from 0.79 to 39.37 in"},
    };
    for (const auto& c : refused) {
        std::vector<std::string> wrong = design;
        wrong.insert(wrong.end(), c.extra.begin(), c.extra.end());
        const ProgramRun refusal = run(wrong);
        EXPECT_EQ(refusal.status, 2) << c.message;
        EXPECT_NE(refusal.err.find(c.message), std::string::npos) << refusal.err;
    }
    EXPECT_EQ(run({"design", "pyramidal", "-f", "10", "-g", "20", "--printer-volume", "250x210x210"}).status, 2);
    // --wall means nothing without the solid it thickens: refused, not ignored.
    std::vector<std::string> wall_alone = design;
    wall_alone.insert(wall_alone.end(), {"--wall", "1.5"});
    const ProgramRun ignored = run(wall_alone);
    EXPECT_EQ(ignored.status, 2);
    EXPECT_NE(ignored.err.find("--wall: belongs to --model"), std::string::npos) << ignored.err;
}

// The documented order, options after the kind, holds under
// POSIXLY_CORRECT too, whose getopt would end the options at the kind.
TEST(Subcommands, OptionsAfterTheKindUnderPosixlyCorrect) {
    CommandSetting setting;
    setting.environment = {"POSIXLY_CORRECT=1"};
    const CommandRun posix = run_command({vantorix_binary(), "design", "pyramidal", "-f", "10", "-g", "20"}, setting);
    EXPECT_EQ(posix.status, 0) << posix.err;
    EXPECT_EQ(posix.out, run({"design", "pyramidal", "-f", "10", "-g", "20"}).out);
}

// The same horn on two custom guides: two stems, both sets of files kept.
TEST(Subcommands, TwoCustomGuidesKeepTheirOwnFiles) {
    ScratchFolder folder("vantorix-guides-");
    for (const char* guide : {"22.86x10.16", "20x10"})
        EXPECT_EQ(run({"design", "pyramidal", "-f", "10", "-g", "20", "-w", guide, "--save", folder.path}).status, 0);
    for (const char* stem : {"pyramidal-10GHz-20dB-22.86x10.16mm", "pyramidal-10GHz-20dB-20x10mm"})
        EXPECT_TRUE(std::filesystem::is_regular_file(folder.file(std::string(stem) + "-build.txt"))) << stem;
}

TEST(Subcommands, HelpTextsForEachSubcommand) {
    for (const char* subcommand : {"design", "analyse", "sweep", "verify"}) {
        for (const char* help : {"--help", "-h"}) {
            const ProgramRun run_help = run({subcommand, help});
            EXPECT_EQ(run_help.status, 0);
            EXPECT_EQ(run_help.err, "");
            EXPECT_EQ(run_help.out.rfind(std::string("Usage: vantorix ") + subcommand + " KIND", 0), 0u) << run_help.out;
            EXPECT_NE(run_help.out.find("Exit status: 0;"), std::string::npos) << subcommand;
            EXPECT_NE(run_help.out.find("--units mm|in"), std::string::npos) << subcommand;
            for (const std::string& line : lines_of(run_help.out)) EXPECT_LE(line.size(), 104u) << line;
        }
    }
    EXPECT_NE(run({"design", "--help"}).out.find("4 when the design fails a check"), std::string::npos);
    const std::string analyse = run({"analyse", "--help"}).out;
    EXPECT_NE(analyse.find("the axial length: from the waveguide flange"), std::string::npos);
    EXPECT_NE(analyse.find("measured along the axis, not along a wall"), std::string::npos);
    EXPECT_NE(run({"--help"}).out.find("vantorix design|analyse|sweep|verify KIND"), std::string::npos);
}

// A pyramidal horn whose flares meet the waveguide from two apexes is
// said to be so, and each plane is analysed about its own; one whose mouth
// keeps the guide's proportions (A b = B a) has one apex.
TEST(Subcommands, AnalyseSaysWhereTheTwoFlaresDoNotShareAnApex) {
    const Json two = Json::parse(run(with(measured_horn, {"--format", "json"})).out);
    // The apex's note first; after it, how far runs like it are from the analysis.
    ASSERT_GE(two["notes"].size(), 1u);
    const std::vector<std::string> csv = lines_of(run(with(measured_horn, {"--format", "csv"})).out);
    ASSERT_EQ(csv.size(), 2u);
    EXPECT_TRUE(csv_fields(csv[1]).end()[-2].starts_with(two["notes"][0].get<std::string>()));
    EXPECT_NE(two["notes"][0].get<std::string>().find("each plane is analysed about its own apex"), std::string::npos);
    EXPECT_NEAR(two["apex_to_mouth_e_mm"].get<double>(), 156.5 * 104.2 / (104.2 - 10.16), 1e-3);
    EXPECT_NEAR(two["apex_to_mouth_h_mm"].get<double>(), 156.5 * 134.2 / (134.2 - 22.86), 1e-3);
    const ProgramRun one = run({"analyse", "pyramidal", "-f", "10", "-w", "22.86x10.16", "--mouth", "114.3x50.8",
                                "-l", "150", "--format", "json"});
    const Json shared = Json::parse(one.out);
    for (const Json& note : shared["notes"]) EXPECT_EQ(note.get<std::string>().find("apex"), std::string::npos) << one.out;
    EXPECT_NEAR(shared["apex_separation_mm"].get<double>(), 0, 1e-3);
}

// A mouth far too wide to integrate (an 80 dB design is a kilometre
// across) is told in a note, its beam figures null, at once rather than
// after the minute its cuts would take.
TEST(Subcommands, AMouthTooWideForItsCutsIsSaidSo) {
    for (const char* kind : {"e-sectoral", "conical"}) {
        SCOPED_TRACE(kind);
        const ProgramRun huge = run({"design", kind, "-f", "10", "-g", "80", "--format", "json"});
        const Json figures = Json::parse(huge.out);
        // The first note; the second says the horn lies far beyond the
        // reference library's runs.
        ASSERT_EQ(figures["notes"].size(), 2u) << huge.out;
        EXPECT_NE(figures["notes"][0].get<std::string>().find("its far-field cuts are not integrated"),
                  std::string::npos);
        EXPECT_NE(figures["notes"][1].get<std::string>().find("beyond the span of the reference library"),
                  std::string::npos);
        EXPECT_NE(figures["notes"][1].get<std::string>().find("run vantorix verify"), std::string::npos);
        EXPECT_TRUE(figures["beamwidth_3db_e_deg"].is_null());
        EXPECT_GT(figures["directivity_db"].get<double>(), 70);
    }
}

TEST(Subcommands, SweepGivesEveryFrequencyAndItsPlot) {
    ScratchFolder folder("vantorix-sweep-");
    const std::vector<std::string> sweep = {"sweep", "pyramidal", "-f", "10", "-g", "20",
                                            "--from", "8", "--to", "12.5", "--step", "0.5"};
    const ProgramRun csv = run(with(sweep, {"--plot", folder.file("band.png")}));
    ASSERT_EQ(csv.status, 0) << csv.err;
    const std::vector<std::string> rows = lines_of(csv.out);
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[0], "frequency_ghz,directivity_db,gain_db,beamwidth_3db_e_deg,beamwidth_3db_h_deg,"
                       "beamwidth_10db_e_deg,beamwidth_10db_h_deg,phase_centre_e_mm,phase_centre_h_mm,checks");
    EXPECT_EQ(csv_fields(rows[1])[0], "8");
    EXPECT_EQ(csv_fields(rows[10])[0], "12.5");
    EXPECT_EQ(csv_fields(rows[1]).back(), "waveguide_near_cutoff waveguide_out_of_band");
    EXPECT_EQ(csv_fields(rows[10]).back(), "waveguide_out_of_band");

    // The point at the design frequency is the design's own analysis.
    const Json design = Json::parse(run(with(pyramidal_10ghz, {"--format", "json"})).out);
    const Json points = Json::parse(run(with(sweep, {"--format", "json"})).out);
    ASSERT_EQ(points["points"].size(), 10u);
    EXPECT_EQ(points["points"][4]["frequency_ghz"], 10.0);
    for (const char* key : {"directivity_db", "gain_db", "beamwidth_3db_e_deg", "beamwidth_10db_h_deg", "phase_centre_h_mm"})
        EXPECT_EQ(points["points"][4][key], design[key]) << key;
    // Below the guide's cut-off (6.557 GHz) no gain, directivity or beam
    // figure: null in JSON, empty in CSV; the checks say why.
    const ProgramRun below = run({"sweep", "pyramidal", "-f", "10", "-g", "20", "--from", "6", "--to", "6.5", "--step",
                                  "0.5", "--format", "json"});
    const Json cut_off = Json::parse(below.out);
    for (const Json& point : cut_off["points"]) {
        for (const char* key : {"directivity_db", "gain_db", "beamwidth_3db_e_deg", "beamwidth_10db_h_deg"})
            EXPECT_TRUE(point[key].is_null()) << key;
        // The checks as design gives them: a list of {code, message}.
        ASSERT_TRUE(point["checks"].is_array());
        EXPECT_EQ(point["checks"][0]["code"], "waveguide_below_cutoff");
        EXPECT_NE(point["checks"][0]["message"].get<std::string>().find("below cut-off"), std::string::npos);
    }
    EXPECT_EQ(points["horn"]["mouth_a_mm"], design["mouth_a_mm"]);

    // The plot: a PNG of the stated size, an SVG whose texts are text.
    std::ifstream png(folder.file("band.png"), std::ios::binary);
    std::string header(24, '\0');
    png.read(header.data(), 24);
    EXPECT_EQ(header.substr(1, 3), "PNG");
    EXPECT_EQ(static_cast<unsigned char>(header[18]) * 256 + static_cast<unsigned char>(header[19]), 900);
    EXPECT_EQ(static_cast<unsigned char>(header[22]) * 256 + static_cast<unsigned char>(header[23]), 560);
    const ProgramRun measured = run({"sweep", "conical", "-d", "132", "-t", "23", "-l", "160", "--from", "7",
                                     "--to", "11", "--step", "100MHz", "--plot", folder.file("cone.svg")});
    EXPECT_EQ(measured.status, 0) << measured.err;
    EXPECT_EQ(lines_of(measured.out).size(), 42u);
    const std::string svg = file_text(folder.file("cone.svg"));
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find(">Frequency (GHz)</text>"), std::string::npos);
    EXPECT_NE(svg.find(">TE11 cut-off at the throat 7.639 GHz</text>"), std::string::npos) << svg;

    // A plot that cannot be written: the rows are out, status 3.
    const ProgramRun unwritable = run(with(sweep, {"--plot", folder.file("no such folder/band.svg")}));
    EXPECT_EQ(unwritable.status, 3);
    EXPECT_EQ(lines_of(unwritable.out).size(), 11u);
    EXPECT_NE(unwritable.err.find("could not be written"), std::string::npos);
}

// design --save writes the dialogue's files, byte for byte but for the
// PDFs' creation time.
TEST(Subcommands, DesignSavesTheDialoguesDrawings) {
    struct Case {
        std::vector<std::string> design;
        std::string keys;
        std::string kind;
        // The workshop's options, to the dialogue and to design (both
        // read their lengths in the --units).
        std::vector<std::string> dialogue_options = {}, design_options = {};
    };
    const Case cases[] = {
        {{"pyramidal", "-f", "10", "-g", "20"}, "O10\r20\rP\r\x1b", "pyramidal-10GHz-20dB-WG16"},
        {{"conical", "-f", "10", "-g", "20"}, "O10\r20\rC\x1b", "conical-10GHz-20dB"},
        {{"h-sectoral", "-f", "10", "-g", "15"}, "S10\r15\rH\r\x1b", "h-sectoral-10GHz-15dB-WG16"},
        {{"pyramidal", "-f", "10.368", "-g", "20"}, "O10.368\r20\rP\r\x1b", "pyramidal-10.368GHz-20dB-WG16",
         {"--tabs", "6", "--sheet", "0.5"}, {"--tabs", "6", "--sheet", "0.5"}},
        {{"conical", "-f", "10", "-g", "20"}, "O10\r20\rC\x1b", "conical-10GHz-20dB",
         {"--units", "in", "--tabs", "0.25"}, {"--units", "in", "--tabs", "0.25"}},
    };
    const char* const files[] = {"-3d-view.png", "-template.png", "-template.pdf", "-template.svg",
                                 "-template.dxf", "-template-tiled.pdf", "-build.txt"};
    auto masked = [](std::string text) {
        for (std::size_t at = 0; (at = text.find("/CreationDate (D:", at)) != std::string::npos; ++at)
            text.replace(at + 17, 14, "00000000000000");
        return text;
    };
    for (const Case& c : cases) {
        ScratchFolder dialogue_folder("vantorix-dialogue-"), design_folder("vantorix-design-");
        const ProgramRun dialogue =
            run_program(c.keys, with({"--save", dialogue_folder.path, "--paper", "letter"}, c.dialogue_options));
        ASSERT_EQ(dialogue.status, 0) << dialogue.err;
        std::vector<std::string> arguments = {"design"};
        arguments.insert(arguments.end(), c.design.begin(), c.design.end());
        arguments = with(arguments, c.design_options);
        const ProgramRun design = run(with(arguments, {"--save", design_folder.path, "--paper", "letter"}));
        ASSERT_EQ(design.status, 0) << design.err;
        EXPECT_NE(design.err.find(c.kind + "-template.dxf"), std::string::npos) << design.err;
        for (const char* file : files) {
            const std::string a = file_text(dialogue_folder.file(c.kind + file));
            ASSERT_FALSE(a.empty()) << c.kind << file;
            EXPECT_TRUE(masked(a) == masked(file_text(design_folder.file(c.kind + file)))) << c.kind << file;
        }
    }
    // A folder that cannot be made: the report is out, the reason on
    // standard error, status 3.
    const ProgramRun unwritable = run({"design", "conical", "-f", "10", "-g", "20", "--save", "/proc/vantorix-no"});
    EXPECT_EQ(unwritable.status, 3);
    EXPECT_NE(unwritable.out.find("Checks: all passed"), std::string::npos);
    EXPECT_NE(unwritable.err.find("could not write /proc/vantorix-no/conical-10GHz-20dB-3d-view.png"), std::string::npos)
        << unwritable.err;
}

}  // namespace

// --match-probe where no probe can be (above 40 GHz no coax socket is
// rated: the guide is fed from a flange), or without --save, is refused
// before anything is run or printed.
TEST(Subcommands, AProbeIsMatchedOnlyWhereThereIsOne) {
    ScratchFolder folder("vantorix-match-");
    const struct {
        std::vector<std::string> arguments;
        const char* says;
    } cases[] = {
        {{"design", "pyramidal", "-f", "60", "-g", "20", "--save", folder.path, "--match-probe"}, "no coax socket is rated"},
        {{"design", "pyramidal", "-f", "10", "-g", "20", "--match-probe"}, "--match-probe: belongs to --save"},
    };
    for (const auto& c : cases) {
        const ProgramRun refused = run(c.arguments);
        EXPECT_EQ(refused.status, 2) << c.says;
        EXPECT_NE(refused.err.find(c.says), std::string::npos) << refused.err;
        EXPECT_TRUE(refused.out.empty());
    }
}
