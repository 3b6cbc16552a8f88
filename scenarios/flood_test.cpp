// Floods of input into the built program: a megabyte of random bytes, and a
// paste of 100,000 characters into a number prompt. The run goes on to its
// end and the typed line keeps to its cap of 10,000 characters. The peak
// memory of each run is printed (as the kernel counts the resident set),
// not asserted.
#include <algorithm>
#include <cstdio>
#include <random>

#include <gtest/gtest.h>

#include "test_support/piped_run.h"
#include "test_support/program_run.h"

namespace {

// After any keys, leads the dialogue from wherever it stands to its end:
// a line is ended, a prompt answered with 16 (a frequency in WG18's band, a
// gain, or WG16), the menus answered by O, P, E and any key, and the final
// wait by ESC. Six blocks are more than any state needs.
std::string closing_keys() {
    std::string keys;
    for (int k = 0; k < 6; ++k) keys += "\r16\rOPEY\r\x1b";
    return keys;
}

void report_memory(const char* what, const PipedRun& run) {
    std::printf("[ MEMORY   ] %s: peak resident set %ld kB, %.2f s\n", what, run.peak_memory_kb, run.seconds);
    testing::Test::RecordProperty("peak_memory_kb", std::to_string(run.peak_memory_kb));
}

TEST(Flood, AMegabyteOfRandomBytesStillEndsTheRunOnEsc) {
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> byte(0, 255);
    // Without ESC, so that no run ends before it has taken the whole megabyte.
    std::string keys(1 << 20, '\0');
    for (char& c : keys) {
        do c = static_cast<char>(byte(random));
        while (c == '\x1b');
    }
    PipedRun run = run_piped(VANTORIX_BINARY, keys + closing_keys());
    report_memory("1 MB of random bytes", run);
    EXPECT_FALSE(run.timed_out);
    EXPECT_TRUE(run.exited_with(0)) << "status " << run.status;
    // The transcript, then the line on standard error.
    EXPECT_TRUE(run.output.ends_with("  [esc] to end\n\n" + undisplayed_drawings_line)) << run.last_text_line();
}

TEST(Flood, APasteOf100000CharactersKeepsTheFirst10000AndTheRunGoesOn) {
    // The field is "10": the rest of the paste lies behind the comma.
    const std::string paste = "10," + std::string(100000 - 3, 'x');
    PipedRun run = run_piped(VANTORIX_BINARY, "O" + paste + "\r20\rP\r\x1b");
    report_memory("a paste of 100,000 characters", run);
    EXPECT_FALSE(run.timed_out);
    EXPECT_TRUE(run.exited_with(0)) << "status " << run.status;
    // The echo, from the frequency prompt to the gain prompt, holds the line
    // as kept: 10,000 characters, 9,997 of them x.
    const std::size_t from = run.output.find("Frequency (GHz)");
    const std::size_t to = run.output.find("Required gain (dB)");
    ASSERT_LT(from, to);
    EXPECT_EQ(std::count(run.output.begin() + from, run.output.begin() + to, 'x'), 10000 - 3);
    EXPECT_TRUE(run.has_line("         Required gain (dB)  20"));
    EXPECT_TRUE(run.has_line("           A = 134.2 mm"));  // the design of 10 GHz, 20 dB
    // The transcript, then the line on standard error.
    EXPECT_TRUE(run.output.ends_with("  [esc] to end\n\n" + undisplayed_drawings_line)) << run.last_text_line();
}

}  // namespace
