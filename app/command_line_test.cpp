// The command line of the built program: runs without a display, the keys
// on a pipe, started without a shell so that a folder's name reaches the
// program exactly as written.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct ProgramRun {
    int status = -1;       // exit status, or 128 + signal
    std::string output;    // standard output then standard error, as interleaved
    std::string errors;    // standard error alone
};

// Reads both pipes to their ends.
void drain(int out_fd, int err_fd, ProgramRun& run) {
    char buffer[4096];
    bool out_open = true, err_open = true;
    while (out_open || err_open) {
        fd_set fds;
        FD_ZERO(&fds);
        if (out_open) FD_SET(out_fd, &fds);
        if (err_open) FD_SET(err_fd, &fds);
        if (select(std::max(out_fd, err_fd) + 1, &fds, nullptr, nullptr, nullptr) < 0) break;
        if (out_open && FD_ISSET(out_fd, &fds)) {
            ssize_t n = read(out_fd, buffer, sizeof buffer);
            if (n <= 0) out_open = false;
            else run.output.append(buffer, n);
        }
        if (err_open && FD_ISSET(err_fd, &fds)) {
            ssize_t n = read(err_fd, buffer, sizeof buffer);
            if (n <= 0) {
                err_open = false;
            } else {
                run.output.append(buffer, n);
                run.errors.append(buffer, n);
            }
        }
    }
}

// The program with the arguments and the keys on its standard input, with
// no display in its environment.
ProgramRun run_program(std::vector<std::string> arguments, const std::string& keys) {
    int in[2], out[2], err[2];
    EXPECT_EQ(pipe(in), 0);
    EXPECT_EQ(pipe(out), 0);
    EXPECT_EQ(pipe(err), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry = *e;
        if (!entry.starts_with("DISPLAY=") && !entry.starts_with("WAYLAND_DISPLAY=")) environment.push_back(entry);
    }
    std::vector<char*> argv{const_cast<char*>(VANTORIX_BINARY)}, envp;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    ProgramRun run;
    const int spawned = posix_spawn(&pid, VANTORIX_BINARY, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    close(err[1]);
    if (spawned != 0) {
        close(in[1]);
        close(out[0]);
        close(err[0]);
        return run;
    }
    (void)!write(in[1], keys.data(), keys.size());
    close(in[1]);
    drain(out[0], err[0], run);
    close(out[0]);
    close(err[0]);
    int wait_status = 0;
    waitpid(pid, &wait_status, 0);
    run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
    return run;
}

// A fresh folder whose name a shell would not take literally.
fs::path awkward_dir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() /
                   ("vantorix cli " + std::to_string(getpid()) + " " + name + " $(touch pwned);'x'");
    fs::remove_all(dir);
    return dir;
}

unsigned png_side(const fs::path& path, int offset) {
    std::ifstream in(path, std::ios::binary);
    unsigned char bytes[24] = {};
    in.read(reinterpret_cast<char*>(bytes), 24);
    return (bytes[offset] << 24) | (bytes[offset + 1] << 16) | (bytes[offset + 2] << 8) | bytes[offset + 3];
}

const std::string pyramidal_keys = "O10\r20\rP\r\x1b";

TEST(CommandLine, SavesEachDesignAndListsTheFilesAfterTheRun) {
    struct Case {
        const char* kind;
        std::string keys;
    } cases[] = {
        {"pyramidal", pyramidal_keys},
        {"conical", "O10\r20\rC\x1b"},
        {"e-sectoral", "S10\r17\rE\r\x1b"},
        {"h-sectoral", "S10\r12\rH\r\x1b"},
    };
    const fs::path dir = awkward_dir("all");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const ProgramRun run = run_program({"--save", dir.string()}, c.keys);
        EXPECT_EQ(run.status, 0) << run.output;
        const std::string stem = (dir / c.kind).string();
        const std::string listed = "vantorix: wrote " + stem + "-3d-view.png, " + stem + "-template.png, " +
                                   stem + "-template.pdf, " + stem + "-template.svg, " + stem +
                                   "-template.dxf, " + stem + "-template-tiled.pdf\n";
        EXPECT_EQ(run.errors, listed);
        // After the run: the report is the last thing written, after the screen.
        EXPECT_TRUE(run.output.ends_with(listed));
        EXPECT_NE(run.output.find("[esc] to end"), std::string::npos);
        for (const char* suffix : {"-3d-view.png", "-template.png"}) {
            EXPECT_EQ(png_side(stem + suffix, 16), 500u) << suffix;  // IHDR width
            EXPECT_EQ(png_side(stem + suffix, 20), 500u) << suffix;  // and height
        }
    }
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists(dir.parent_path() / "pwned"));
    fs::remove_all(dir);
}

TEST(CommandLine, WithoutOptionsNothingIsSavedOrReported) {
    const ProgramRun run = run_program({}, pyramidal_keys);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
}

TEST(CommandLine, FolderThatCannotBeMadeEndsTheRunWithStatusThree) {
    // Below a plain file no folder can be made, even by root.
    const fs::path base = awkward_dir("blocked");
    fs::create_directories(base);
    std::ofstream(base / "plain") << "x";
    const fs::path dir = base / "plain" / "sub";
    // With ESC, and with the keys ending at the final wait.
    for (const std::string& keys : {pyramidal_keys, std::string("O10\r20\rP\r")}) {
        const ProgramRun run = run_program({"--paper", "letter", "--save", dir.string()}, keys);
        EXPECT_EQ(run.status, 3);
        // The dialogue ran to its end all the same.
        EXPECT_NE(run.output.find("Half - Cutting Coordinates"), std::string::npos);
        EXPECT_NE(run.output.find("[esc] to end"), std::string::npos);
        const std::string message = "vantorix: could not write " + (dir / "pyramidal-3d-view.png").string() +
                                    ": cannot make the folder " + dir.string() + ": Not a directory" +
                                    " (and 5 more files)\n";
        EXPECT_EQ(run.errors, message);
        EXPECT_TRUE(run.output.ends_with(message));
    }
    fs::remove_all(base);
}

TEST(CommandLine, WrongCommandLinesPrintTheUsageAndExitTwo) {
    const std::vector<std::vector<std::string>> wrong = {
        {"--frobnicate"}, {"--save"}, {"--paper", "a3"}, {"--save", ""}, {"extra"}, {"-x"},
    };
    for (const auto& arguments : wrong) {
        SCOPED_TRACE(arguments.front());
        const ProgramRun run = run_program(arguments, pyramidal_keys);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.errors.find("Usage: vantorix [--save DIR [--paper a4|letter]]"), std::string::npos)
            << run.errors;
        // Before the dialogue: nothing on standard output.
        EXPECT_EQ(run.output, run.errors);
    }
}

TEST(CommandLine, HelpAndVersion) {
    const ProgramRun help = run_program({"--help"}, "");
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.output.starts_with("Usage: vantorix")) << help.output;
    EXPECT_NE(help.output.find("--save DIR"), std::string::npos);
    EXPECT_NE(help.output.find("--paper NAME"), std::string::npos);
    EXPECT_EQ(help.errors, "");
    const ProgramRun version = run_program({"--version"}, "");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "vantorix " VANTORIX_VERSION "\n");
}

}  // namespace
