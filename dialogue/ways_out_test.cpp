// Every way out of the built program leaves its terminal as it found it.
// The program runs on a pseudo-terminal; SIGTERM, SIGHUP, SIGINT and
// SIGQUIT come from outside at a number prompt (with a line half typed) and
// at the final wait. Each run ends by its signal, with the terminal settings
// equal to those before, the cursor shown and the colours reset at the end
// of the output. A resize while a line is typed keeps the line and the run.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <regex>
#include <string>

#include <gtest/gtest.h>

namespace {

// The program on a pseudo-terminal of 24 rows by 80 columns, in a scratch
// folder, without a display.
struct PtyProgram {
    int master = -1;
    int slave = -1;  // kept open by the test, to read the settings afterwards
    pid_t pid = -1;
    std::string output;
    termios before{};
    std::string folder;

    PtyProgram() {
        winsize size{};
        size.ws_row = 24;
        size.ws_col = 80;
        if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return;
        tcgetattr(slave, &before);
        char scratch[] = "/tmp/vantorix-ways-out-XXXXXX";
        folder = mkdtemp(scratch);
        pid = fork();
        if (pid == 0) {
            setsid();
            ioctl(slave, TIOCSCTTY, 0);
            dup2(slave, 0);
            dup2(slave, 1);
            dup2(slave, 2);
            close(master);
            close(slave);
            rlimit no_core{0, 0};
            setrlimit(RLIMIT_CORE, &no_core);  // SIGQUIT dumps no core here
            if (chdir(folder.c_str()) != 0) _exit(126);
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            setenv("TERM", "xterm-256color", 1);
            execl(VANTORIX_BINARY, VANTORIX_BINARY, static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~PtyProgram() {
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        close(master);
        close(slave);
        if (!folder.empty()) std::system(("rm -rf " + folder).c_str());
    }

    // Reads what the program writes for up to timeout_ms; false at its end.
    bool read_some(int timeout_ms) {
        pollfd fd{master, POLLIN, 0};
        if (poll(&fd, 1, timeout_ms) <= 0) return true;
        char buffer[4096];
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) return false;
        output.append(buffer, static_cast<std::size_t>(n));
        return true;
    }
    // Reads until the output holds `text`, for at most 20 s.
    bool read_until(const std::string& text) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (output.find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline || !read_some(50)) return false;
        }
        return true;
    }
    void type(const std::string& keys) { ASSERT_EQ(write(master, keys.data(), keys.size()), ssize_t(keys.size())); }

    // Waits up to 20 s for the end, reading all the while so that the
    // program never blocks on a full terminal; -1 when it did not end.
    int wait_end() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) != pid) {
            if (std::chrono::steady_clock::now() > deadline) return -1;
            read_some(20);
        }
        pollfd fd{master, POLLIN, 0};
        while (poll(&fd, 1, 50) > 0 && read_some(0)) {
        }
        return status;
    }
};

void expect_terminal_as_before(const PtyProgram& program) {
    termios after{};
    tcgetattr(program.slave, &after);
    EXPECT_EQ(after.c_iflag, program.before.c_iflag);
    EXPECT_EQ(after.c_oflag, program.before.c_oflag);
    EXPECT_EQ(after.c_cflag, program.before.c_cflag);
    EXPECT_EQ(after.c_lflag, program.before.c_lflag);
    EXPECT_EQ(std::memcmp(after.c_cc, program.before.c_cc, sizeof after.c_cc), 0);
    // The output ends with colours reset and the cursor shown; only a move
    // of the cursor below the text and a line end may follow (CR LF, to
    // which the terminal, cooked again, adds its own CR).
    std::size_t end = program.output.rfind("\x1b[0m\x1b[?25h");
    ASSERT_NE(end, std::string::npos) << "no colour reset and cursor shown";
    std::string tail = program.output.substr(end + 10);
    EXPECT_TRUE(std::regex_match(tail, std::regex("(\x1b\\[[0-9]+;[0-9]+H)?(\r+\n)?"))) << testing::PrintToString(tail);
}

enum class Where { number_prompt, final_wait };

struct WayOut {
    Where where;
    int signal_number;
};

TEST(WaysOut, ASignalAtAPromptOrTheFinalWaitRestoresTheTerminal) {
    const WayOut ways[] = {
        {Where::number_prompt, SIGTERM}, {Where::number_prompt, SIGHUP},
        {Where::number_prompt, SIGINT},  {Where::number_prompt, SIGQUIT},
        {Where::final_wait, SIGTERM},    {Where::final_wait, SIGHUP},
        {Where::final_wait, SIGINT},     {Where::final_wait, SIGQUIT},
    };
    for (const WayOut& way : ways) {
        SCOPED_TRACE(std::string(way.where == Where::number_prompt ? "number prompt, " : "final wait, ") +
                     strsignal(way.signal_number));
        PtyProgram program;
        ASSERT_GT(program.pid, 0);
        ASSERT_TRUE(program.read_until("O/S"));
        if (way.where == Where::number_prompt) {
            program.type("O");
            ASSERT_TRUE(program.read_until("Frequency (GHz)"));
            program.type("12");  // half a line: the cursor is shown while it is typed
            ASSERT_TRUE(program.read_until("12"));
        } else {
            program.type("O10\r20\rC");
            ASSERT_TRUE(program.read_until("[esc] to end"));
        }
        kill(program.pid, way.signal_number);
        int status = program.wait_end();
        ASSERT_NE(status, -1) << "the program did not end";
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), way.signal_number);
        expect_terminal_as_before(program);
    }
}

TEST(WaysOut, AResizeWhileALineIsTypedKeepsTheLineAndTheRun) {
    PtyProgram program;
    ASSERT_GT(program.pid, 0);
    ASSERT_TRUE(program.read_until("O/S"));
    program.type("O1");
    ASSERT_TRUE(program.read_until("Frequency (GHz)     1"));
    // The kernel tells the terminal's foreground process, the program, by SIGWINCH.
    winsize larger{};
    larger.ws_row = 30;
    larger.ws_col = 100;
    ASSERT_EQ(ioctl(program.master, TIOCSWINSZ, &larger), 0);
    program.read_some(200);
    // The line goes on from "1": 12.5 GHz, 20 dB, conical: a mouth of
    // 132.0 mm at 10 GHz scales to 105.6 mm.
    program.type("2.5\r20\rC");
    ASSERT_TRUE(program.read_until("[esc] to end"));
    EXPECT_NE(program.output.find("105.6 mm"), std::string::npos);
    program.type("\x1b");
    int status = program.wait_end();
    ASSERT_NE(status, -1) << "the program did not end";
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    expect_terminal_as_before(program);
}

}  // namespace
