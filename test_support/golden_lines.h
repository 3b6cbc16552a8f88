#pragma once
// For tests at every level: the dialogue's fixed texts and the reports of
// the four horns at 10 GHz, line by line as a transcript shows them (UTF-8,
// the degree sign as U+00B0, trailing blanks removed). A test that expects
// them takes them from here, so that each text is written down once.
#include <ostream>
#include <string>
#include <vector>

// The title screen up to the family's echo and the empty line after it.
std::vector<std::string> title_screen_lines(char family);

// The optimum-gain heading and the P/C question with its echo.
std::vector<std::string> optimum_menu_lines(char shape);

// The sectoral heading, then the E/H options once (after a key that is not
// E or H they come again).
std::vector<std::string> sectoral_heading_lines();
std::vector<std::string> sectoral_option_lines();

// The recommendation of WG16 with its Y/n question, from the empty line before it.
std::vector<std::string> wg16_recommendation_lines();

// The message when no waveguide covers the frequency.
std::vector<std::string> no_waveguide_lines();

// The pyramidal horn's report with its numbers as the fields show them.
std::vector<std::string> pyramidal_report_lines(const char* a, const char* b, const char* axial,
                                                const char* e_slant, const char* h_slant, const char* gain,
                                                const char* beam_e, const char* beam_h);

// The four horns at 10 GHz on WG16: pyramidal 20 dB, E-plane 17 dB, H-plane
// 12 dB and conical 20 dB. The conical report ends with the closing rule.
std::vector<std::string> pyramidal_20_db_report_lines();
std::vector<std::string> e_sectoral_17_db_report_lines();
std::vector<std::string> h_sectoral_12_db_report_lines();
std::vector<std::string> conical_20_db_report_lines();

// The half templates' corner listings of the three rectangular horns above.
std::vector<std::string> pyramidal_20_db_corner_lines();
std::vector<std::string> e_sectoral_17_db_corner_lines();
std::vector<std::string> h_sectoral_12_db_corner_lines();

inline const std::string closing_rule_line = "------------------------------------";
inline const std::string end_of_run_line = "  [esc] to end";

// The whole runs of the four horns above, from the title screen to the
// final wait.
struct GoldenRun {
    const char* name;                // the horn, as a test name: TenGigahertzTwentyDecibelsPyramidal
    std::vector<std::string> typed;  // the answers as a person types them; "\n" is Enter
    std::vector<std::string> lines;  // the transcript up to "  [esc] to end"
};
std::vector<GoldenRun> golden_runs();

// GoogleTest shows a run by its name.
inline void PrintTo(const GoldenRun& run, std::ostream* out) { *out << run.name; }

// The run's keys as piped input: the answers, Enter as CR, then ESC.
std::string piped_keys(const GoldenRun& run);

// The lines joined, each ended by '\n'.
std::string joined_lines(const std::vector<std::string>& lines);

// The lines of all the blocks, in order.
std::vector<std::string> concatenated(std::initializer_list<std::vector<std::string>> blocks);
