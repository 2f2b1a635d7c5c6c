/*
 * Runs an external file dialog on a detached thread and hands back its answer through polling.
 * Open allows one dialog at a time; its thread stores the result and clears the open flag under
 * the lock that Poll and Pending also take. Poll hands out each answer once.
 */
#include "platform/FileChooser.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <thread>

namespace tess {
namespace {

struct State {
    std::mutex lock;
    bool open = false;
    // Filled when the dialog ends, emptied by Poll or by the next Open.
    std::optional<FileChooser::Result> answer;
};
// Never destroyed: a dialog still open when the program ends answers into it harmlessly.
State& S() {
    static State& s = *new State;
    return s;
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

// Blocks until the command exits. Exit code 0 with text means a chosen path, and 1, or 0 without
// text, means cancelled. Anything else, such as the shell's 127 for a command not found, leaves
// the default result.
FileChooser::Result Run(const std::string& command) {
    FileChooser::Result r;
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) return r;
    std::string text;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, out)) > 0;)
        text.append(buf, n);
    const int status = ::pclose(out);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    // A command ended by a signal has no exit code, so it gets -1.
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 0 && !text.empty()) {
        r.outcome = FileChooser::Outcome::Chosen;
        r.path = text;
    } else if (code == 1 || (code == 0 && text.empty())) {
        r.outcome = FileChooser::Outcome::Cancelled;
    }
    return r;
}

} // namespace

std::string FileChooser::Command() {
    // A non-empty override wins even without a display.
    if (const char* own = std::getenv("TESSERA_FILE_CHOOSER"); own && *own) return own;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!(display && *display) && !(wayland && *wayland)) return "";
    // Its messages on stderr are the dialog's own business.
    if (OnPath("zenity"))
        return "zenity --file-selection --title='Add a picture' "
               "--file-filter='Pictures | *.png *.PNG *.jpg *.JPG *.jpeg *.JPEG *.webp *.WEBP' "
               "2>/dev/null";
    if (OnPath("kdialog"))
        return "kdialog --title 'Add a picture' --getopenfilename . "
               "'*.png *.PNG *.jpg *.JPG *.jpeg *.JPEG *.webp *.WEBP' 2>/dev/null";
    return "";
}

bool FileChooser::Open() {
    const std::string command = Command();
    if (command.empty()) return false;
    State& s = S();
    std::lock_guard<std::mutex> hold(s.lock);
    if (s.open) return false;
    s.open = true;
    s.answer.reset();
    // Detached: the player may leave the dialog open while the game closes.
    std::thread([command] {
        // Runs without the lock, so Poll and Pending don't block while the dialog is up.
        Result r = Run(command);
        State& st = S();
        std::lock_guard<std::mutex> done(st.lock);
        st.answer = std::move(r);
        st.open = false;
    }).detach();
    return true;
}

std::optional<FileChooser::Result> FileChooser::Poll() {
    State& s = S();
    std::lock_guard<std::mutex> hold(s.lock);
    std::optional<Result> r = std::move(s.answer);
    // A moved-from optional still holds a value, so without this the answer would be given again.
    s.answer.reset();
    return r;
}

bool FileChooser::Pending() {
    State& s = S();
    std::lock_guard<std::mutex> hold(s.lock);
    // An answer not yet polled still counts as pending.
    return s.open || s.answer.has_value();
}

} // namespace tess
