#include "test_support/tmux_session.h"

#include <chrono>
#include <sstream>

#include "test_support/program_run.h"
#include "test_support/wait_until.h"

namespace {

std::vector<std::string> tmux_command(const std::string& socket, const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {"tmux", "-L", socket, "-f", "/dev/null"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

}  // namespace

TmuxSession::~TmuxSession() { stop_tmux_session(*this); }

void stop_tmux_session(TmuxSession& session) {
    if (!session.socket.empty()) run_command(tmux_command(session.socket, {"kill-server"}));
    session.socket.clear();
}

bool start_tmux_session(TmuxSession& session, const std::string& socket, int width, int height,
                        const std::string& shell_command, const std::vector<std::string>& environment) {
    session.socket = socket;
    std::vector<std::string> arguments = {"new-session", "-d", "-x", std::to_string(width), "-y", std::to_string(height)};
    for (const std::string& pair : environment) arguments.insert(arguments.end(), {"-e", pair});
    arguments.push_back(shell_command);
    // The server takes its environment from this first client.
    return run_command(tmux_command(socket, arguments), {"", {"DISPLAY", "WAYLAND_DISPLAY", "NO_COLOR"}, environment}).status == 0;
}

std::string run_tmux(const TmuxSession& session, const std::vector<std::string>& arguments) {
    return run_command(tmux_command(session.socket, arguments)).out;
}

void press_keys(const TmuxSession& session, const std::vector<std::string>& key_names) {
    std::vector<std::string> arguments = {"send-keys"};
    arguments.insert(arguments.end(), key_names.begin(), key_names.end());
    run_tmux(session, arguments);
}

void type_text(const TmuxSession& session, const std::string& text) { run_tmux(session, {"send-keys", "-l", text}); }

std::string capture_screen(const TmuxSession& session, bool colors) {
    if (colors) return run_tmux(session, {"capture-pane", "-p", "-J", "-e"});
    return run_tmux(session, {"capture-pane", "-p", "-J"});
}

std::string capture_history(const TmuxSession& session) {
    return run_tmux(session, {"capture-pane", "-p", "-J", "-S", "-", "-E", "-"});
}

bool wait_for_screen(const TmuxSession& session, const std::string& text) {
    return wait_until([&] { return capture_screen(session).find(text) != std::string::npos; },
                      std::chrono::seconds(20));
}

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
