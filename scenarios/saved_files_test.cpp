// The saved files as the built program writes them on every run: the DXF's
// bytes the same from run to run, the report of a folder whose name holds
// terminal controls.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "test_support/file_text.h"
#include "test_support/program_run.h"
#include "test_support/text_lines.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder for one test.
fs::path fresh_dir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() /
                   ("vantorix-saved-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(dir);
    return dir;
}

// The DXF's (group code, value) pairs, both without their blanks.
std::vector<std::pair<std::string, std::string>> dxf_pairs(const std::string& dxf) {
    auto trimmed = [](std::string s) {
        s.erase(0, s.find_first_not_of(" \r"));
        s.erase(s.find_last_not_of(" \r") + 1);
        return s;
    };
    const std::vector<std::string> lines = lines_of(dxf);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) pairs.push_back({trimmed(lines[i]), trimmed(lines[i + 1])});
    return pairs;
}

// The value of the first `code` group of the first record of `type`; empty when there is none.
std::string record_group(const std::vector<std::pair<std::string, std::string>>& pairs, const std::string& type,
                         const std::string& code) {
    std::size_t i = 0;
    while (i < pairs.size() && pairs[i] != std::pair<std::string, std::string>{"0", type}) ++i;
    for (++i; i < pairs.size() && pairs[i].first != "0"; ++i)
        if (pairs[i].first == code) return pairs[i].second;
    return std::string();
}

TEST(SavedFiles, SameDesignGivesTheSameBytesOnEveryRun) {
    // Runs of the built program: a byte that the writer leaves unset holds
    // what the process had in memory, which differs from run to run.
    const std::pair<const char*, std::string> designs[] = {
        {"pyramidal-10GHz-20dB-WG16", "O10\r20\rP\r\x1b"},
        {"conical-10GHz-20dB", "O10\r20\rC\x1b"},
        {"e-sectoral-10GHz-17dB-WG16", "S10\r17\rE\r\x1b"},
        {"h-sectoral-10GHz-12dB-WG16", "S10\r12\rH\r\x1b"},
    };
    const fs::path dir = fresh_dir("dxf-bytes");
    for (const auto& [kind, keys] : designs) {
        SCOPED_TRACE(kind);
        std::string dxf[2];
        for (int run = 0; run < 2; ++run) {
            const fs::path run_dir = dir / std::to_string(run);
            ASSERT_EQ(run_program(keys, {"--save", run_dir.string()}).status, 0);
            dxf[run] = file_text((run_dir / (std::string(kind) + "-template.dxf")).string());
        }
        EXPECT_FALSE(dxf[0].empty());
        EXPECT_TRUE(dxf[0] == dxf[1]) << "the two runs' DXFs differ";
        // The dimension style refers to the one text style by its handle.
        const auto pairs = dxf_pairs(dxf[0]);
        const std::string style_handle = record_group(pairs, "STYLE", "5");
        EXPECT_FALSE(style_handle.empty());
        EXPECT_EQ(record_group(pairs, "DIMSTYLE", "340"), style_handle);
        EXPECT_EQ(record_group(pairs, "STYLE", "2"), "Standard");
        EXPECT_EQ(record_group(pairs, "TEXT", "7"), "Standard");
    }
    fs::remove_all(dir);
}

// ---- the report ---------------------------------------------------------------------

TEST(SavedFiles, RunShowsC1ControlsOfTheFolderEscaped) {
    const fs::path base = fresh_dir("c1");
    const fs::path dir = base / "csi \xC2\x9B" "31m osc \xC2\x9D" "0;title\x07";
    const std::string shown = base.string() + "/csi \\xC2\\x9B31m osc \\xC2\\x9D0;title\\x07";
    const ProgramRun run = run_program("O10\r20\rC\x1b", {"--save", dir.string()});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.err.starts_with("vantorix: wrote " + shown + "/conical-10GHz-20dB-3d-view.png, " + shown +
                                    "/conical-10GHz-20dB-template.png, "))
        << run.err;
    EXPECT_EQ(run.err.find("\xC2\x9B"), std::string::npos);
    EXPECT_EQ(run.err.find("\xC2\x9D"), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(dir / "conical-10GHz-20dB-template.dxf"));
    fs::remove_all(base);
}

}  // namespace
