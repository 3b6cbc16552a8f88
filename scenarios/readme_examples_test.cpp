// The README's examples as a newcomer runs them: every shown run of a
// subcommand (a line "build/app/vantorix SUBCOMMAND ..." followed by a
// blank line and the output, all indented by four blanks) prints exactly
// what the README shows.

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_support/file_text.h"
#include "test_support/program_run.h"

namespace {

struct Example {
    int line = 0;
    std::vector<std::string> arguments;  // after the program
    std::string output;
};

std::vector<Example> readme_examples() {
    std::vector<std::string> lines;
    std::istringstream text(file_text(std::string(VANTORIX_SOURCE) + "/README.md"));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    const std::string run = "    build/app/vantorix ";
    std::vector<Example> examples;
    for (std::size_t i = 0; i + 2 < lines.size(); ++i) {
        if (!lines[i].starts_with(run) || !lines[i + 1].empty() || !lines[i + 2].starts_with("    ") ||
            lines[i + 2].starts_with(run))
            continue;
        Example e;
        e.line = static_cast<int>(i) + 1;
        std::istringstream words(lines[i].substr(run.size()));
        for (std::string word; words >> word;) e.arguments.push_back(word);
        // The dialogue's runs are keys in a console, not a command: their
        // blocks show a part of its screen.
        if (e.arguments.empty() || e.arguments[0].starts_with("-")) continue;
        std::size_t j = i + 2;
        std::vector<std::string> shown;
        for (; j < lines.size() && (lines[j].starts_with("    ") || lines[j].empty()); ++j)
            shown.push_back(lines[j].empty() ? "" : lines[j].substr(4));
        while (!shown.empty() && shown.back().empty()) shown.pop_back();
        for (const std::string& line : shown) e.output += line + "\n";
        examples.push_back(e);
        i = j - 1;
    }
    return examples;
}

}  // namespace

TEST(ReadmeExamples, EveryShownRunPrintsWhatTheReadmeShows) {
    const std::vector<Example> examples = readme_examples();
    EXPECT_GE(examples.size(), 3u);  // design, analyse, sweep at least
    for (const Example& e : examples) {
        SCOPED_TRACE("README.md line " + std::to_string(e.line));
        std::vector<std::string> arguments = {VANTORIX_BINARY};
        arguments.insert(arguments.end(), e.arguments.begin(), e.arguments.end());
        const CommandRun ran = run_command(arguments);
        EXPECT_EQ(ran.out, e.output);
    }
}
