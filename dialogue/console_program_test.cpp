// The built program's console, as a person meets it: in a real terminal
// (tmux: send-keys types, capture-pane reads the screen) and with its input
// and output piped.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

namespace {

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The output of a shell command.
std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
    return out;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A tmux server of its own (a private socket, so that parallel tests do not
// meet) with one 80 by 25 window, and a scratch folder.
class Tmux {
public:
    Tmux() {
        name_ = "vantorix-console-" + std::to_string(getpid());
        char folder[] = "/tmp/vantorix-console-XXXXXX";
        folder_ = mkdtemp(folder);
    }
    ~Tmux() {
        run(tmux() + " kill-server 2>/dev/null");
        run("rm -rf " + folder_);
    }
    std::string tmux() const { return "tmux -L " + name_ + " -f /dev/null"; }
    std::string path(const std::string& file) const { return folder_ + "/" + file; }

    void start(const std::string& shell_command) {
        std::ofstream script(path("run.sh"));
        script << shell_command << "\nsleep 600\n";
        script.close();
        run("env -u DISPLAY -u WAYLAND_DISPLAY " + tmux() + " new-session -d -x 80 -y 25 'sh " + path("run.sh") + "'");
    }
    void keys(const std::string& tmux_keys) { run(tmux() + " send-keys " + tmux_keys); }
    std::string screen(bool colours = false) { return run(tmux() + " capture-pane -p -J" + (colours ? " -e" : "")); }
    std::string history() { return run(tmux() + " capture-pane -p -J -S - -E -"); }

    // Waits up to 20 s for the screen to hold `text`.
    bool wait_for(const std::string& text) {
        for (int i = 0; i < 400; ++i) {
            if (screen().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    bool wait_for_file(const std::string& file) {
        for (int i = 0; i < 400; ++i) {
            if (access(path(file).c_str(), F_OK) == 0 && !read_file(path(file)).empty()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    std::string name_;
    std::string folder_;
};

TEST(ConsoleProgram, RunsInATerminalAndLeavesItAsItWas) {
    Tmux tmux;
    tmux.start("stty -g > " + tmux.path("before") + "\n" VANTORIX_BINARY "\necho status=$?\nstty -g > " +
               tmux.path("after"));
    ASSERT_TRUE(tmux.wait_for("O/S"));
    std::vector<std::string> rows = lines_of(tmux.screen());
    ASSERT_GE(rows.size(), 8u);
    EXPECT_EQ(rows[0], "");
    EXPECT_EQ(rows[1], "             VANTORIX");
    EXPECT_EQ(rows[2], "             ---------------------------");
    EXPECT_EQ(rows[3], "");
    EXPECT_EQ(rows[4], "  OPTIONS ARE:");
    EXPECT_EQ(rows[5], "");
    EXPECT_EQ(rows[6], "         Optimum gain horns");
    EXPECT_EQ(rows[7], "         Sectoral horns   O/S");

    // Keys that the menu does not offer do nothing; an arrow leaks nothing.
    // ESC followed at once by a letter is Alt with it, so the lone ESC is
    // given time to stand alone.
    tmux.keys("x Up F5 Escape");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    tmux.keys("o");
    ASSERT_TRUE(tmux.wait_for("Frequency (GHz)"));
    rows = lines_of(tmux.screen());
    EXPECT_EQ(rows[7], "         Sectoral horns   O/S   O");
    // The echo is light magenta (13, SGR 95) and the menu letters yellow (93).
    std::vector<std::string> coloured = lines_of(tmux.screen(true));
    EXPECT_TRUE(std::regex_search(coloured[7], std::regex("\x1b\\[([0-9;]*;)?95(;[0-9;]*)?mO\\s*$"))) << coloured[7];
    EXPECT_TRUE(std::regex_search(coloured[6], std::regex("\x1b\\[([0-9;]*;)?93(;[0-9;]*)?mO"))) << coloured[6];

    // A typo taken back with Backspace.
    tmux.keys("1 9 BSpace 0 Enter 2 0 Enter");
    ASSERT_TRUE(tmux.wait_for("(P/C)"));
    tmux.keys("P");
    ASSERT_TRUE(tmux.wait_for("(Y/n)"));
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.wait_for("[esc] to end"));
    tmux.keys("q C-c Escape");
    ASSERT_TRUE(tmux.wait_for_file("after"));

    EXPECT_EQ(read_file(tmux.path("before")), read_file(tmux.path("after")));
    // Every row is in the scrollback in order, and the shell's output comes
    // right under the last row of the run.
    std::vector<std::string> history = lines_of(tmux.history());
    auto at = [&](const std::string& line) { return std::find(history.begin(), history.end(), line) - history.begin(); };
    EXPECT_LT(at("             VANTORIX"), at("         Frequency (GHz)     10"));
    EXPECT_LT(at("         Frequency (GHz)     10"), at("  [esc] to end"));
    ASSERT_LT(at("  [esc] to end") + 1, static_cast<long>(history.size()));
    EXPECT_EQ(history[at("  [esc] to end") + 1], "status=0");
}

TEST(ConsoleProgram, FollowsTheTerminalSize) {
    Tmux tmux;
    tmux.start(VANTORIX_BINARY);
    ASSERT_TRUE(tmux.wait_for("O/S"));
    run(tmux.tmux() + " resize-window -x 50 -y 12");
    tmux.keys("S");
    ASSERT_TRUE(tmux.wait_for("O/S   S"));
    std::vector<std::string> rows = lines_of(tmux.screen());
    EXPECT_EQ(rows.size(), 12u);
    for (const std::string& row : rows) EXPECT_LE(row.size(), 50u) << row;
}

struct PipedRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the program with `keys` as its standard input and its output in files.
PipedRun run_piped(const std::string& keys) {
    char folder[] = "/tmp/vantorix-piped-XXXXXX";
    std::string dir = mkdtemp(folder);
    {
        std::ofstream in(dir + "/in", std::ios::binary);
        in << keys;
    }
    PipedRun result;
    int status = std::system(("env -u DISPLAY -u WAYLAND_DISPLAY " VANTORIX_BINARY " < " + dir + "/in > " + dir +
                              "/out 2> " + dir + "/err").c_str());
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = read_file(dir + "/out");
    result.err = read_file(dir + "/err");
    run("rm -rf " + dir);
    return result;
}

TEST(ConsoleProgram, PipedRunWritesPlainLines) {
    PipedRun piped = run_piped("O10\r\n20\rP\r\x1b");
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.err, "");
    EXPECT_EQ(piped.out.find('\x1b'), std::string::npos) << "no escape sequence";
    std::vector<std::string> lines = lines_of(piped.out);
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[1], "             VANTORIX");
    EXPECT_EQ(lines[7], "         Sectoral horns   O/S   O");
    EXPECT_EQ(lines[9], "         Frequency (GHz)     10");
    EXPECT_EQ(lines[10], "         Required gain (dB)  20");
    EXPECT_NE(piped.out.find("\xc2\xb0"), std::string::npos) << "the degree sign in UTF-8";
    EXPECT_EQ(lines.back(), "");  // the cursor's row below "  [esc] to end"
    EXPECT_EQ(lines[lines.size() - 2], "  [esc] to end");
    for (const std::string& line : lines) EXPECT_TRUE(line.empty() || line.back() != ' ') << line;
}

TEST(ConsoleProgram, InputEndingEarlyIsAnError) {
    PipedRun piped = run_piped("O10\r");
    EXPECT_EQ(piped.status, 1);
    EXPECT_EQ(piped.err, "vantorix: the input ended before the run was complete\n");
    EXPECT_NE(piped.out.find("         Required gain (dB)"), std::string::npos);
}

TEST(ConsoleProgram, InputEndingInTheFinalWaitEndsNormally) {
    PipedRun piped = run_piped("O10\r20\rP\rxyz");
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.err, "");
    EXPECT_NE(piped.out.find("  [esc] to end"), std::string::npos);
}

}  // namespace
