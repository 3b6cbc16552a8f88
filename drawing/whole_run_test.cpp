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
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "test_support/file_text.h"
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
    // Two steps up from <build>/app/vantorix give <build>. create_directories accepts a folder
    // that is already there, so each caller can ask for the path without checking.
    fs::path dir = fs::path(VANTORIX_BINARY).parent_path().parent_path() / "artifacts";
    fs::create_directories(dir);
    return dir;
}

// One run of the program under its own Xvfb and tmux server.
class WholeRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The name goes into the tmux session name and the artifact file names, which keeps the
        // files of one test from overwriting another's.
        name_ = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A fatal failure in SetUp makes googletest skip the test body but still run TearDown.
        ASSERT_TRUE(start_x_server(xvfb_)) << "Xvfb did not start";
        display_ = xvfb_.display;
    }

    void TearDown() override {
        // TearDown also runs after a failed assertion, so a program still waiting for a key is
        // ended here. The terminal goes first, while the display its windows are on is still up.
        stop_tmux_session(tmux_);
        stop_x_server(xvfb_);
    }

    // Starts the program in a 100 by 60 terminal with DISPLAY set in the
    // session; the script notes the terminal settings before and after and
    // the exit status.
    void start_program() {
        const fs::path script = work_.file("run.sh");
        // The stream is a temporary, closed at the end of this statement, so the script is
        // complete on disk before tmux starts it. In the script, $? has to be saved straight after
        // the program, because the second stty would replace it. The status file comes last: once
        // it exists, stty_after has been written.
        std::ofstream(script) << "stty -g > " << shell_quoted(work_.file("stty_before")) << "\n"
                              << shell_quoted(VANTORIX_BINARY) << "\n"
                              << "status=$?\n"
                              << "stty -g > " << shell_quoted(work_.file("stty_after")) << "\n"
                              << "echo $status > " << shell_quoted(work_.file("status")) << "\n";
        // The process id keeps apart the sessions of test processes that run at the same time.
        start_tmux_session(tmux_, "vantorix-" + std::to_string(getpid()) + "-" + name_, 100, 60,
                           "DISPLAY=" + display_ + " sh " + script.string(),
                           {"DISPLAY=" + display_, std::string("DBUS_SESSION_BUS_ADDRESS=") + no_session_bus});
    }

    std::string screen() { return trimmed_screen(capture_history(tmux_)); }

    // Waits until the screen shows the text; false after 20 s.
    bool wait_for_screen(const std::string& text) {
        // The text may match anywhere in the captured history, old lines included, so callers need
        // a string that first appears at the step they wait for.
        return wait_until([&] { return screen().find(text) != std::string::npos; }, 20s, 100ms);
    }

    // Types the answers: "\n" is Enter, anything else is typed literally.
    void type(const std::vector<std::string>& keys) {
        for (const std::string& key : keys) {
            // Only an entry that is exactly "\n" becomes Enter; a newline inside a longer entry
            // would be passed on as text.
            if (key == "\n")
                press_keys(tmux_, {"Enter"});
            else
                type_text(tmux_, key);
            // The pause gives the program time to take one answer and put the next question before
            // more keys arrive.
            std::this_thread::sleep_for(100ms);
        }
    }

    // The top-level window with exactly this caption; waits up to 10 s for it.
    std::optional<ListedWindow> find_window(const std::string& caption) {
        // Stays empty when the time runs out, which is how the caller learns of it; the result of
        // wait_until is not needed.
        std::optional<ListedWindow> found;
        wait_until(
            [&] {
                const std::vector<ListedWindow> windows = top_level_windows(display_);
                // find_listed gives a pointer into the list made for this poll, which is gone when
                // the lambda returns, so the window is copied out.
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
        // The window is named to import by its number in hexadecimal, which is unambiguous where a
        // caption might not be.
        std::snprintf(id, sizeof id, "0x%lx", window.id);
        run_command({"import", "-display", display_, "-window", id, file});
        return file;
    }

    // The number of distinct colours of a picture: a blank window has one.
    int color_count(const fs::path& picture) {
        // ImageMagick's %k prints the number of unique colours. With no output the count is 0, so
        // the caller's comparison fails with a message instead of std::stoi throwing.
        const std::string count = run_command({"convert", picture, "-format", "%k", "info:"}).out;
        return count.empty() ? 0 : std::stoi(count);
    }

    // The whole design: the typed answers, the expected console, the two
    // windows' captions and places; then ESC, exit status 0 and the
    // terminal's settings as they were.
    void run_design(const std::vector<std::string>& keys, const std::string& expected_console,
                    const std::string& view_caption, int view_x, const std::string& template_caption,
                    int template_x) {
        // A failed ASSERT returns from this function only, not from the test that called it. The
        // tests here do nothing after the call, so that ends the run.
        ASSERT_FALSE(display_.empty());
        start_program();
        // O/S belongs to the first question. Typing waits for it so that no key is sent before the
        // program is ready to read.
        ASSERT_TRUE(wait_for_screen("O/S")) << screen();
        type(keys);
        // This is the last line of every expected console, so once it shows, the report above it
        // is complete and can be compared.
        ASSERT_TRUE(wait_for_screen("  [esc] to end")) << screen();
        const std::string console = screen();
        // Saved before the comparison, so the text is there to look at when the comparison fails.
        std::ofstream(artifacts_dir() / (name_ + "-console.txt")) << console;
        EXPECT_EQ(console, expected_console);

        const struct {
            std::string caption;
            int x;
            const char* what;
        } windows[] = {{view_caption, view_x, "3d-view"}, {template_caption, template_x, "template"}};
        // The caption and x differ between designs and come from the caller; y = 100 and the 500
        // by 500 size are the same for both windows of every design.
        for (const auto& expected : windows) {
            SCOPED_TRACE(expected.caption);
            const std::optional<ListedWindow> window = find_window(expected.caption);
            ASSERT_TRUE(window.has_value()) << run_command({"xwininfo", "-display", display_, "-root", "-tree"}).out;
            EXPECT_EQ(window->x, expected.x);
            EXPECT_EQ(window->y, 100);
            EXPECT_EQ(window->width, 500);
            EXPECT_EQ(window->height, 500);
            // Give the window thread a moment to copy the finished picture.
            std::this_thread::sleep_for(300ms);
            EXPECT_GT(color_count(screenshot(*window, expected.what)), 4);
        }
        // The whole display is photographed while both windows are still open, before ESC ends the
        // program.
        run_command({"import", "-display", display_, "-window", "root", artifacts_dir() / (name_ + "-screen.png")});

        press_keys(tmux_, {"Escape"});
        // The result of the wait is left aside: the assertion below checks the file again and
        // prints the screen if it is missing.
        wait_until([&] { return fs::exists(work_.file("status")); }, 10s, 100ms);
        ASSERT_TRUE(fs::exists(work_.file("status"))) << screen();
        EXPECT_EQ(file_text(work_.file("status")), "0\n");
        // stty -g writes all the settings as one line, so equal files mean the program put back
        // whatever it changed to read single keys.
        EXPECT_EQ(file_text(work_.file("stty_after")), file_text(work_.file("stty_before")));
    }

    std::string name_;
    // Holds run.sh and the three files it writes. googletest builds a new fixture for each test,
    // so a status file from an earlier run cannot be mistaken for this one's.
    ScratchFolder work_{"vantorix-run-"};
    XServer xvfb_;
    TmuxSession tmux_;
    std::string display_;
};

// These shared pieces are joined into the expected consoles and compared character by character,
// so a changed space in one of them fails every test that uses it.
const std::string title_screen =
    "\n"
    "             VANTORIX\n"
    "             ---------------------------\n"
    "\n"
    "  OPTIONS ARE:\n"
    "\n"
    "         Optimum gain horns\n";

// Printed in the three rectangular runs, all at 10 GHz, which lies within 8.2 to 12.4. The Enter
// that accepts the default Y leaves nothing on the screen.
const std::string wg16_recommendation =
    "          Recommended waveguide WG16\n"
    "          Frequency range  8.2  TO  12.4  GHz\n"
    "          Dimensions A =  22.9 mm     B =  10.2 mm\n"
    "          Is this OK  (Y/n)\n";

// The e or h typed at this menu is not shown, unlike the answers to O/S and P/C, which appear as
// capitals.
const std::string sectoral_menu =
    "        SECTORAL HORN DESIGN\n"
    "        --------------------\n"
    "  Options are:\n"
    "\n"
    "          E - plane flare\n"
    "          H - plane flare\n"
    "\n";

}  // namespace

// The letters need no Enter, the numbers do; the last Enter accepts the waveguide. The figures can
// be checked by hand: B opens from 10.2 to 104.2 mm, 47 mm a side, over an axial length of 156.5,
// and the root of 156.5² + 47² is the E-plane slant, 163.4. That slant is also the x of the far
// corners of the first face, whose y values differ by the guide's 22.9 mm within rounding.
TEST_F(WholeRun, Pyramidal10GHz20dB) {
    run_design({"o", "10", "\n", "20", "\n", "p", "\n"},
               title_screen +
                   "         Sectoral horns   O/S   O\n"
                   "\n"
                   "         Frequency (GHz)     10\n"
                   "         Required gain (dB)  20\n"
                   "\n"
                   "          ------------------------\n"
                   "          Optimum gain horn design\n"
                   "\n"
                   "          Pyramidal or Conical horn (P/C)      P\n"
                   "\n" +
                   wg16_recommendation +
                   "\n"
                   "Horn mouth dimensions\n"
                   "\n"
                   "           A = 134.2 mm\n"
                   "           B = 104.2 mm\n"
                   "\n"
                   "Axial length =  156.5 mm\n"
                   "\n"
                   "E-Plane flare slant length =  163.4 mm\n"
                   "H-Plane flare slant length =  166.1 mm\n"
                   "\n"
                   "Calculated optimum gain 20.00 dB\n"
                   "Approximate 3 dB beamwidths\n"
                   "  E-PLANE =  15.5\u00b0\n"
                   "  H-PLANE =  17.7\u00b0\n"
                   "\n"
                   "   Half - Cutting Coordinates\n"
                   "   2nd side rotation   34.6\u00b0\n"
                   "     0.0 ,   0,0\n"
                   "     0.0 , 134.2\n"
                   "   163.4 ,  78.5\n"
                   "   163.4 ,  55.7\n"
                   "    59.2 , 219.9\n"
                   "   169.1 ,  86.9\n"
                   "------------------------------------\n"
                   "  [esc] to end\n",
               "3D View   (not to scale)", 30, "Half - Cutting Template", 550);
}

// Only B flares, so A stays at the guide's 22.9 mm and the first face is a plain strip 22.9 wide
// and 947.9 long. The slant is the root of 940.7² + 116.65², where 116.65 is half of 243.5 - 10.2.
// "Any key to continue" is printed just before the ESC line, and the test sends no key for it.
TEST_F(WholeRun, EPlaneSectoral10GHz17dB) {
    run_design({"s", "10", "\n", "17", "\n", "e", "\n"},
               title_screen +
                   "         Sectoral horns   O/S   S\n"
                   "\n"
                   "         Frequency (GHz)     10\n"
                   "         Required gain (dB)  17\n"
                   "\n" +
                   sectoral_menu + wg16_recommendation +
                   "       -----------------\n"
                   "       E- Plane Sectoral\n"
                   "Horn mouth dimensions:\n"
                   "\n"
                   "     A =  22.9\n"
                   "     B = 243.5\n"
                   "\n"
                   "          Horn axial length = 940.7 mm\n"
                   "\n"
                   "          E plane flare slant length = 947.9 mm\n"
                   "          H plane length               940.7 mm\n"
                   "\n"
                   "          Calculated gain              17.03 dB\n"
                   "          Beamwidth ~ 7.071\u00b0\n"
                   "   Half - Cutting Coordinates\n"
                   "   2nd side rotation    7.1\u00b0\n"
                   "     0.0 ,   0,0\n"
                   "     0.0 ,  22.9\n"
                   "   947.9 ,  22.9\n"
                   "   947.9 ,   0.0\n"
                   "    30.0 , 264.5\n"
                   "   949.1 ,  32.9\n"
                   "------------------------------------\n"
                   "Any key to continue\n"
                   "  [esc] to end\n",
               "3D View   (not to scale)", 30, "Half - Cutting Template", 550);
}

// Only A flares, so B stays at 10.2 mm and the E-plane length equals the axial length, 279.9. The
// first face is therefore 279.9 long, not 289.8, which is the slant of the other pair. Its narrow
// end is centred on the mouth: (173.3 - 22.9) / 2 = 75.2, and 75.2 + 22.9 = 98.1.
TEST_F(WholeRun, HPlaneSectoral10GHz12dB) {
    run_design({"s", "10", "\n", "12", "\n", "h", "\n"},
               title_screen +
                   "         Sectoral horns   O/S   S\n"
                   "\n"
                   "         Frequency (GHz)     10\n"
                   "         Required gain (dB)  12\n"
                   "\n" +
                   sectoral_menu + wg16_recommendation +
                   "     -----------------\n"
                   "     H- Plane Sectoral\n"
                   "Horn mouth dimensions:\n"
                   "\n"
                   "     A = 173.3 mm\n"
                   "     B =  10.2 mm\n"
                   "\n"
                   "Horn axial length = 279.9 mm\n"
                   "\n"
                   "          H plane flare slant length = 289.8 mm\n"
                   "          E plane length             = 279.9 mm\n"
                   "          Beamwidth ~ 9.963\u00b0    151\u00b0\n"
                   "\n"
                   "          Calculated gain               12.0 dB\n"
                   "   Half - Cutting Coordinates\n"
                   "   2nd side rotation   15.0\u00b0\n"
                   "     0.0 ,   0,0\n"
                   "     0.0 , 173.3\n"
                   "   279.9 ,  98.1\n"
                   "   279.9 ,  75.2\n"
                   "     2.6 , 183.1\n"
                   "   282.5 , 107.9\n"
                   "------------------------------------\n"
                   "  [esc] to end\n",
               "3D View   (not to scale)", 30, "Half - Cutting Template", 550);
}

// The keys end at c with no Enter, because this path has no waveguide question. The segment angle
// follows from the arc matching the mouth's circumference: 360 x 66 / 193.8 = 122.6 degrees, which
// leaves a cutout of 237.4. The windows stand at x = 100 and 620 here, not 30 and 550, and the
// template has its own caption.
TEST_F(WholeRun, Conical10GHz20dB) {
    run_design({"o", "10", "\n", "20", "\n", "c"},
               title_screen +
                   "         Sectoral horns   O/S   O\n"
                   "\n"
                   "         Frequency (GHz)     10\n"
                   "         Required gain (dB)  20\n"
                   "\n"
                   "          ------------------------\n"
                   "          Optimum gain horn design\n"
                   "\n"
                   "          Pyramidal or Conical horn (P/C)      C\n"
                   "\n"
                   "          OPTIMAL GAIN CONICAL HORN DESIGN\n"
                   "          --------------------------------\n"
                   "\n"
                   "Aperture diameter  = 132.0 mm\n"
                   "Flare slant lengh  = 193.8 mm\n"
                   "\n"
                   "Approximate 3dB beamwidths:\n"
                   "   E - plane =  14\u00b0\n"
                   "   H - plane =  16\u00b0\n"
                   "\n"
                   "\n"
                   "Cutting radius      193.8 mm\n"
                   "Metal segment angle  122.6\u00b0 (cutout 237.4\u00b0)\n"
                   "------------------------------------\n"
                   "  [esc] to end\n",
               "3D View   (not to scale)", 100, "Conical Horn Cutting Template", 620);
}
