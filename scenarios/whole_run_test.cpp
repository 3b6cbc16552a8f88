// Whole runs of the built program, as a user makes them: the program runs
// in a real terminal (a tmux pane on a private socket) beside a private
// Xvfb display; the answers are typed with send-keys, the screen is read
// with capture-pane, the windows are looked up with xwininfo and
// photographed with ImageMagick's import, and ESC ends the run. The
// screenshots and the console text are kept under <build>/artifacts.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_support/file_text.h"
#include "test_support/golden_lines.h"
#include "test_support/program_run.h"
#include "test_support/scratch_folder.h"
#include "test_support/shell_command.h"
#include "test_support/tmux_session.h"
#include "test_support/wait_until.h"
#include "test_support/x_server.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The build tree: the program is <build>/app/vantorix.
fs::path artifacts_dir() {
    fs::path dir = fs::path(VANTORIX_BINARY).parent_path().parent_path() / "artifacts";
    fs::create_directories(dir);
    return dir;
}

// One run of the program under its own Xvfb and tmux server.
class WholeRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The horn's name of a parameterised test, without the test's own.
        name_ = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        name_ = name_.substr(name_.find('/') + 1);
        ASSERT_TRUE(start_x_server(xvfb_)) << "Xvfb did not start";
        display_ = xvfb_.display;
    }

    void TearDown() override {
        stop_tmux_session(tmux_);
        stop_x_server(xvfb_);
    }

    // Starts the program in a 100 by 60 terminal with DISPLAY set in the
    // session; the script notes the terminal settings before and after and
    // the exit status.
    void start_program() {
        const fs::path script = work_.file("run.sh");
        std::ofstream(script) << "stty -g > " << shell_quoted(work_.file("stty_before")) << "\n"
                              << shell_quoted(VANTORIX_BINARY) << "\n"
                              << "status=$?\n"
                              << "stty -g > " << shell_quoted(work_.file("stty_after")) << "\n"
                              << "echo $status > " << shell_quoted(work_.file("status")) << "\n";
        start_tmux_session(tmux_, "vantorix-" + std::to_string(getpid()) + "-" + name_, 100, 60,
                           "DISPLAY=" + display_ + " sh " + script.string(),
                           {"DISPLAY=" + display_, std::string("DBUS_SESSION_BUS_ADDRESS=") + no_session_bus});
    }

    std::string screen() { return trimmed_screen(capture_history(tmux_)); }

    // Waits until the screen shows the text; false after 20 s.
    bool wait_for_screen(const std::string& text) {
        return wait_until([&] { return screen().find(text) != std::string::npos; }, 20s, 100ms);
    }

    // Types the answers: "\n" is Enter, anything else is typed literally.
    // tmux hands the keys to the terminal in order, as a fast typist would.
    void type(const std::vector<std::string>& keys) {
        for (const std::string& key : keys) {
            if (key == "\n")
                press_keys(tmux_, {"Enter"});
            else
                type_text(tmux_, key);
        }
    }

    // The top-level window with exactly this caption; waits up to 10 s for it.
    std::optional<ListedWindow> find_window(const std::string& caption) {
        std::optional<ListedWindow> found;
        wait_until(
            [&] {
                const std::vector<ListedWindow> windows = top_level_windows(display_);
                if (const ListedWindow* window = find_listed(windows, caption)) found = *window;
                return found.has_value();
            },
            10s, 100ms);
        return found;
    }

    // Photographs the window into the artifacts and returns the file.
    fs::path screenshot(const ListedWindow& window, const std::string& what) {
        const fs::path file = artifacts_dir() / (name_ + "-" + what + ".png");
        char id[32];
        std::snprintf(id, sizeof id, "0x%lx", window.id);
        run_command({"import", "-display", display_, "-window", id, file});
        return file;
    }

    // The number of distinct colours of a picture: a blank window has one.
    int color_count(const fs::path& picture) {
        const std::string count = run_command({"convert", picture, "-format", "%k", "info:"}).out;
        return count.empty() ? 0 : std::stoi(count);
    }

    // The whole design: the typed answers, the expected console, the two
    // windows' captions and places; then ESC, exit status 0 and the
    // terminal's settings as they were.
    void run_design(const std::vector<std::string>& keys, const std::string& expected_console,
                    const std::string& template_caption, int view_x, int template_x) {
        const std::string view_caption = "3D View   (not to scale)";
        ASSERT_FALSE(display_.empty());
        start_program();
        ASSERT_TRUE(wait_for_screen("O/S")) << screen();
        type(keys);
        ASSERT_TRUE(wait_for_screen("  [esc] to end")) << screen();
        const std::string console = screen();
        std::ofstream(artifacts_dir() / (name_ + "-console.txt")) << console;
        EXPECT_EQ(console, expected_console);

        const struct {
            std::string caption;
            int x;
            const char* what;
        } windows[] = {{view_caption, view_x, "3d-view"}, {template_caption, template_x, "template"}};
        for (const auto& expected : windows) {
            SCOPED_TRACE(expected.caption);
            const std::optional<ListedWindow> window = find_window(expected.caption);
            ASSERT_TRUE(window.has_value()) << run_command({"xwininfo", "-display", display_, "-root", "-tree"}).out;
            EXPECT_EQ(window->x, expected.x);
            EXPECT_EQ(window->y, 100);
            EXPECT_EQ(window->width, 500);
            EXPECT_EQ(window->height, 500);
            // The window thread copies the finished picture soon after the
            // window appears: a blank window has one colour.
            EXPECT_TRUE(wait_until([&] { return color_count(screenshot(*window, expected.what)) > 4; }, 10s, 100ms));
        }
        run_command({"import", "-display", display_, "-window", "root", artifacts_dir() / (name_ + "-screen.png")});

        press_keys(tmux_, {"Escape"});
        wait_until([&] { return fs::exists(work_.file("status")); }, 10s, 100ms);
        ASSERT_TRUE(fs::exists(work_.file("status"))) << screen();
        EXPECT_EQ(file_text(work_.file("status")), "0\n");
        EXPECT_EQ(file_text(work_.file("stty_after")), file_text(work_.file("stty_before")));
    }

    std::string name_;
    ScratchFolder work_{"vantorix-run-"};
    XServer xvfb_;
    TmuxSession tmux_;
    std::string display_;
};

// The horns' windows: the template's caption and the places of the two.
struct WindowPlaces {
    const char* template_caption;
    int view_x, template_x;
};

WindowPlaces places_of(const GoldenRun& run) {
    if (std::string(run.name).ends_with("Conical")) return {"Conical Horn Cutting Template", 100, 620};
    return {"Half - Cutting Template", 30, 550};
}

class WholeRunOfEachHorn : public WholeRun, public ::testing::WithParamInterface<GoldenRun> {};

}  // namespace

TEST_P(WholeRunOfEachHorn, TypedInATerminalBesideItsWindows) {
    const GoldenRun& horn = GetParam();
    const WindowPlaces places = places_of(horn);
    run_design(horn.typed, joined_lines(horn.lines), places.template_caption, places.view_x, places.template_x);
}

INSTANTIATE_TEST_SUITE_P(AtTenGigahertz, WholeRunOfEachHorn, ::testing::ValuesIn(golden_runs()),
                         [](const ::testing::TestParamInfo<GoldenRun>& info) { return info.param.name; });
