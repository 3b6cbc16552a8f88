#pragma once
// For tests: a real terminal, as a person uses it. A tmux server of its own
// (a private socket, so that tests running side by side do not meet) with
// one window; send-keys types, capture-pane reads the screen. The server
// ends with the session.
#include <string>
#include <vector>

struct TmuxSession {
    std::string socket;  // the server's name (tmux -L)
    TmuxSession() = default;
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;
    ~TmuxSession();
};

// Starts the server `socket` with one `width` by `height` window running
// `shell_command` through sh, without DISPLAY, WAYLAND_DISPLAY and NO_COLOR
// but with the "NAME=value" pairs of `environment`; false when tmux did not
// start.
bool start_tmux_session(TmuxSession& session, const std::string& socket, int width, int height,
                        const std::string& shell_command, const std::vector<std::string>& environment = {});

// Ends the server and what runs in it; nothing when it is not running.
void stop_tmux_session(TmuxSession& session);

// The standard output of a tmux command on the session's server.
std::string run_tmux(const TmuxSession& session, const std::vector<std::string>& arguments);

// Presses keys given by tmux's names ("Enter", "Escape", "C-c", "x").
void press_keys(const TmuxSession& session, const std::vector<std::string>& key_names);

// Types `text` literally.
void type_text(const TmuxSession& session, const std::string& text);

// The visible screen, one line a row, wrapped lines joined; with
// `colors`, the SGR sequences of the cells too.
std::string capture_screen(const TmuxSession& session, bool colors = false);

// The scrollback and the visible screen together.
std::string capture_history(const TmuxSession& session);

// True as soon as the visible screen holds `text`, false after 20 s.
bool wait_for_screen(const TmuxSession& session, const std::string& text);

// `screen` with each line's trailing blanks removed and no empty lines at
// the end.
std::string trimmed_screen(const std::string& screen);
