// The windows' SDL side is a module of its own (lib/vantorix/ beside the
// program's folder), loaded only when there is a display: a run without one
// never maps it or SDL and has no user-interface thread, and a run whose
// module cannot be loaded goes on with its pictures off-screen, saving the
// same files as a run without a display.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "test_support/file_text.h"
#include "test_support/program_run.h"
#include "test_support/pty_program.h"
#include "test_support/scratch_folder.h"
#include "test_support/x_server.h"

namespace fs = std::filesystem;

namespace {

const std::string pyramidal_keys = "O10\r20\rP\r\x1b";

// What a running program has mapped and how many threads it runs, read at
// its final wait.
struct RunningProgram {
    std::string maps;
    int threads = 0;
};

RunningProgram at_the_final_wait(const std::string& display) {
    PtyProgram program(display);
    RunningProgram seen;
    if (program.pid <= 0 || !program.read_until("O/S") || !program.type(pyramidal_keys.substr(0, pyramidal_keys.size() - 1)) ||
        !program.read_until("[esc] to end"))
        return seen;
    const std::string proc = "/proc/" + std::to_string(program.pid);
    seen.maps = file_text(proc + "/maps");
    std::error_code error;
    for (auto it = fs::directory_iterator(proc + "/task", error); !error && it != fs::directory_iterator(); ++it)
        ++seen.threads;
    program.type("\x1b");
    program.wait_end();
    return seen;
}

TEST(WindowModule, OnlyARunWithADisplayLoadsItAndSdlAndStartsAThreadForIt) {
    XServer server;
    ASSERT_TRUE(start_x_server(server)) << "Xvfb did not start";
    const RunningProgram without = at_the_final_wait("");
    const RunningProgram with = at_the_final_wait(server.display);
    stop_x_server(server);
    ASSERT_FALSE(without.maps.empty());
    ASSERT_FALSE(with.maps.empty());
    EXPECT_EQ(without.maps.find("vantorix-windows.so"), std::string::npos);
    EXPECT_EQ(without.maps.find("libSDL2"), std::string::npos);
    EXPECT_NE(with.maps.find("vantorix-windows.so"), std::string::npos);
    EXPECT_NE(with.maps.find("libSDL2"), std::string::npos);
    EXPECT_EQ(with.threads, without.threads + 1);  // the user-interface thread
}

TEST(WindowModule, AModuleThatCannotBeLoadedLeavesThePicturesOffScreen) {
    // The reference: the files of a run without a display.
    ScratchFolder reference("vantorix-module-");
    ASSERT_EQ(run_program(pyramidal_keys, {"--save", reference.path}).status, 0);

    XServer server;
    ASSERT_TRUE(start_x_server(server)) << "Xvfb did not start";
    struct Case {
        const char* what;
        const char* module_text;  // nullptr: no module file at all
    } cases[] = {
        {"missing", nullptr},
        {"empty", ""},
        {"not a library", "vantorix-windows\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy of the program with its own lib/vantorix/ beside it.
        ScratchFolder install("vantorix-module-");
        fs::create_directories(install.file("bin"));
        fs::copy_file(VANTORIX_BINARY, install.file("bin/vantorix"));
        if (c.module_text != nullptr) {
            fs::create_directories(install.file("lib/vantorix"));
            std::ofstream(install.file("lib/vantorix/vantorix-windows.so")) << c.module_text;
        }
        const CommandRun run = run_command(
            {install.file("bin/vantorix"), "--save", install.file("saved")},
            {pyramidal_keys, {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"},
             {"DISPLAY=" + server.display, std::string("DBUS_SESSION_BUS_ADDRESS=") + no_session_bus}});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, run_program(pyramidal_keys).out);
        for (const char* name : {"pyramidal-10GHz-20dB-WG16-3d-view.png", "pyramidal-10GHz-20dB-WG16-template.png"}) {
            const std::string saved = file_text(install.file("saved/") + name);
            EXPECT_FALSE(saved.empty()) << name;
            EXPECT_EQ(saved, file_text(reference.file(name))) << name;
        }
    }
    EXPECT_TRUE(top_level_windows(server.display).empty());
    stop_x_server(server);
}

}  // namespace
