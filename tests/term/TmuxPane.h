// A program run in a pseudo-terminal of a private tmux server, seen as a player sees it: keys sent, the
// screen captured as text. The server has its own socket and no configuration of the user's.
#pragma once

#include <signal.h>
#include <stdio.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ShellWords.h"
#include "TempFolder.h"

class TmuxPane {
public:
    // Runs command (a shell command line) in folder, in a width x height terminal of type screen; the
    // environment is emptied first, so the test runner's terminal and settings play no part.
    TmuxPane(const TempFolder& folder, const std::string& command, int width = 80, int height = 24)
        : socket(folder.File("tmux.sock")) {
        const std::string pane = "cd " + ShellQuote(folder.Path().string()) + " && " + command;
        Tmux("new-session -d -x " + std::to_string(width) + " -y " + std::to_string(height) + " " + ShellQuote(pane));
    }
    // The programs of the pane end on the hang-up; they are waited for, so that nothing they write at exit
    // lands in the test's folder after it was removed.
    ~TmuxPane() {
        const std::string session = Flag("pane_pid");
        Tmux("kill-server");
        if (session.empty()) return;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (SessionAlive(session) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    TmuxPane(const TmuxPane&) = delete;
    TmuxPane& operator=(const TmuxPane&) = delete;

    // Keys by tmux's names (k, BSpace, Enter, C-c, F2 ...), one argument each.
    void Keys(const std::vector<std::string>& keys) {
        std::string args;
        for (const auto& k : keys) args += " " + ShellQuote(k);
        Tmux("send-keys -t 0" + args);
    }
    // Raw bytes into the terminal's input, as a terminal sends them for mouse reports.
    void Bytes(const std::string& bytes) {
        std::string args;
        char hex[4];
        for (unsigned char b : bytes) {
            std::snprintf(hex, sizeof hex, "%02x", b);
            args += std::string(" ") + hex;
        }
        Tmux("send-keys -t 0 -H" + args);
    }
    void Resize(int width, int height) {
        Tmux("resize-window -t 0 -x " + std::to_string(width) + " -y " + std::to_string(height));
    }
    std::string Screen() { return Output("capture-pane -p -t 0"); }
    // The screen with its colours and attributes as escape sequences.
    std::string ScreenWithLooks() { return Output("capture-pane -p -e -t 0"); }
    // A value of the pane's state by tmux's format names, such as alternate_on.
    std::string Flag(const std::string& name) {
        std::string value = Output("display-message -p -t 0 " + ShellQuote("#{" + name + "}"));
        while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
        return value;
    }
    // Waits up to ten seconds for the screen to contain text; answers whether it did.
    bool WaitFor(const std::string& text) {
        return WaitUntil([&] { return Screen().find(text) != std::string::npos; });
    }
    bool WaitUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return done();
    }

private:
    std::string socket;

    // Whether a process of the pane's session (its shell's process id) still runs.
    static bool SessionAlive(const std::string& session) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
            std::ifstream stat(entry.path() / "stat");
            std::string text;
            if (!std::getline(stat, text)) continue;
            // pid (name) state ppid pgrp session: the name may hold spaces, so fields count from its ")".
            std::istringstream fields(text.substr(text.rfind(')') + 1));
            std::string state, parent, group, member;
            if ((fields >> state >> parent >> group >> member) && member == session && state != "Z") return true;
        }
        return false;
    }

    std::string Line(const std::string& args) const {
        return "env -i PATH=/usr/bin:/bin " + ShellQuote(ZELVORIN_TMUX_PATH) + " -S " + ShellQuote(socket) + " -f /dev/null " +
               args + " 2>/dev/null";
    }
    void Tmux(const std::string& args) const {
        const int status = std::system(Line(args).c_str());
        (void)status;
    }
    std::string Output(const std::string& args) const {
        std::string text;
        if (FILE* pipe = ::popen(Line(args).c_str(), "r")) {
            char buffer[4096];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
            ::pclose(pipe);
        }
        return text;
    }
};
