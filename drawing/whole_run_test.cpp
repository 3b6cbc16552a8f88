// Whole runs of the built program, as a user makes them: the program runs
// in a real terminal (a tmux pane on a private socket) beside a private
// Xvfb display; the answers are typed with send-keys, the screen is read
// with capture-pane, the windows are looked up with xwininfo and
// photographed with ImageMagick's import, and ESC ends the run. The
// screenshots and the console text are kept under <build>/artifacts.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Standard output of a shell command (standard error discarded).
std::string shell_output(const std::string& command) {
    std::string output;
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    pclose(pipe);
    return output;
}

std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each line with its trailing blanks removed, and no empty lines at the end.
std::string trimmed_screen(const std::string& screen) {
    std::istringstream in(screen);
    std::string line, out;
    while (std::getline(in, line)) {
        line.erase(line.find_last_not_of(' ') + 1);
        out += line + "\n";
    }
    while (out.ends_with("\n\n")) out.pop_back();
    return out;
}

struct WindowPlace {
    bool found = false;
    int x = 0, y = 0, width = 0, height = 0;
    std::string id;
};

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
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        name_ = info->name();
        work_ = fs::temp_directory_path() /
                ("vantorix-run-" + std::to_string(getpid()) + "-" + name_);
        fs::remove_all(work_);
        fs::create_directories(work_);
        socket_ = "vantorix-" + std::to_string(getpid()) + "-" + name_;
        start_xvfb();
    }

    void TearDown() override {
        if (!socket_.empty()) shell_output("tmux -L " + socket_ + " kill-server");
        if (xvfb_pid_ > 0) {
            kill(xvfb_pid_, SIGTERM);
            waitpid(xvfb_pid_, nullptr, 0);
        }
        fs::remove_all(work_);
    }

    // Xvfb chooses a free display and reports its number on a pipe.
    void start_xvfb() {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        xvfb_pid_ = fork();
        if (xvfb_pid_ == 0) {
            close(fds[0]);
            const int null_fd = open("/dev/null", O_RDWR);
            dup2(null_fd, 0);
            dup2(null_fd, 1);
            dup2(null_fd, 2);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        pollfd reader{fds[0], POLLIN, 0};
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (number.find('\n') == std::string::npos &&
               std::chrono::steady_clock::now() < deadline) {
            if (poll(&reader, 1, 200) <= 0) continue;
            char c;
            if (read(fds[0], &c, 1) != 1) break;
            number += c;
        }
        close(fds[0]);
        ASSERT_NE(number.find('\n'), std::string::npos) << "Xvfb did not start";
        display_ = ":" + number.substr(0, number.find('\n'));
    }

    // Starts the program in a 100 by 60 terminal with DISPLAY set in the
    // session; the script notes the terminal settings before and after and
    // the exit status.
    void start_program() {
        const fs::path script = work_ / "run.sh";
        std::ofstream(script) << "stty -g > " << quoted(work_ / "stty_before") << "\n"
                              << quoted(VANTORIX_BINARY) << "\n"
                              << "status=$?\n"
                              << "stty -g > " << quoted(work_ / "stty_after") << "\n"
                              << "echo $status > " << quoted(work_ / "status") << "\n";
        shell_output("tmux -L " + socket_ + " -f /dev/null new-session -d -s run -x 100 -y 60 -e DISPLAY=" +
                     display_ + " " + quoted("DISPLAY=" + display_ + " sh " + script.string()));
    }

    std::string tmux(const std::string& arguments) {
        return shell_output("tmux -L " + socket_ + " " + arguments);
    }

    std::string screen() { return trimmed_screen(tmux("capture-pane -p -t run -S -")); }

    // Waits until the screen shows the text; false after 20 s.
    bool wait_for_screen(const std::string& text) {
        for (int i = 0; i < 200; ++i) {
            if (screen().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    // Types the answers: "\n" is Enter, anything else is typed literally.
    void type(const std::vector<std::string>& keys) {
        for (const std::string& key : keys) {
            if (key == "\n")
                tmux("send-keys -t run Enter");
            else
                tmux("send-keys -t run -l " + quoted(key));
            std::this_thread::sleep_for(100ms);
        }
    }

    // The top-level window with exactly this caption, from xwininfo's tree.
    WindowPlace find_window(const std::string& caption) {
        WindowPlace place;
        const std::regex line_pattern(R"((0x[0-9a-f]+) ".*".*\s(\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+\+(-?\d+)\+(-?\d+))");
        for (int i = 0; i < 100 && !place.found; ++i) {
            std::istringstream tree(shell_output("DISPLAY=" + display_ + " xwininfo -root -tree"));
            std::string line;
            while (std::getline(tree, line)) {
                if (line.find("\"" + caption + "\"") == std::string::npos) continue;
                std::smatch m;
                if (!std::regex_search(line, m, line_pattern)) continue;
                place = {true, std::stoi(m[4]), std::stoi(m[5]), std::stoi(m[2]), std::stoi(m[3]), m[1]};
                break;
            }
            if (!place.found) std::this_thread::sleep_for(100ms);
        }
        return place;
    }

    // Photographs the window into the artifacts and returns the file.
    fs::path screenshot(const WindowPlace& window, const std::string& what) {
        const fs::path file = artifacts_dir() / (name_ + "-" + what + ".png");
        shell_output("import -display " + display_ + " -window " + window.id + " " + quoted(file));
        return file;
    }

    // The number of distinct colours of a picture: a blank window has one.
    int colour_count(const fs::path& picture) {
        const std::string count = shell_output("convert " + quoted(picture) + " -format %k info:");
        return count.empty() ? 0 : std::stoi(count);
    }

    // The whole design: the typed answers, the expected console, the two
    // windows' captions and places; then ESC, exit status 0 and the
    // terminal's settings as they were.
    void run_design(const std::vector<std::string>& keys, const std::string& expected_console,
                    const std::string& view_caption, int view_x, const std::string& template_caption,
                    int template_x) {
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
            const WindowPlace window = find_window(expected.caption);
            ASSERT_TRUE(window.found) << shell_output("DISPLAY=" + display_ + " xwininfo -root -tree");
            EXPECT_EQ(window.x, expected.x);
            EXPECT_EQ(window.y, 100);
            EXPECT_EQ(window.width, 500);
            EXPECT_EQ(window.height, 500);
            // Give the window thread a moment to copy the finished picture.
            std::this_thread::sleep_for(300ms);
            EXPECT_GT(colour_count(screenshot(window, expected.what)), 4);
        }
        shell_output("import -display " + display_ + " -window root " +
                     quoted(artifacts_dir() / (name_ + "-screen.png")));

        tmux("send-keys -t run Escape");
        for (int i = 0; i < 100 && !fs::exists(work_ / "status"); ++i) std::this_thread::sleep_for(100ms);
        ASSERT_TRUE(fs::exists(work_ / "status")) << screen();
        EXPECT_EQ(file_text(work_ / "status"), "0\n");
        EXPECT_EQ(file_text(work_ / "stty_after"), file_text(work_ / "stty_before"));
    }

    std::string name_;
    fs::path work_;
    std::string socket_;
    std::string display_;
    pid_t xvfb_pid_ = -1;
};

const std::string title_screen =
    "\n"
    "             VANTORIX\n"
    "             ---------------------------\n"
    "\n"
    "  OPTIONS ARE:\n"
    "\n"
    "         Optimum gain horns\n";

const std::string wg16_recommendation =
    "          Recommended waveguide WG16\n"
    "          Frequency range  8.2  TO  12.4  GHz\n"
    "          Dimensions A =  22.9 mm     B =  10.2 mm\n"
    "          Is this OK  (Y/n)\n";

const std::string sectoral_menu =
    "        SECTORAL HORN DESIGN\n"
    "        --------------------\n"
    "  Options are:\n"
    "\n"
    "          E - plane flare\n"
    "          H - plane flare\n"
    "\n";

}  // namespace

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
