// The curses terminal: started and always given back in the state it was found, on a normal end, on
// Ctrl+C and termination signals, and on a crash signal.
#pragma once

#include "term/Screen.h"
#include "term/TermKeys.h"

// One thing the terminal reported.
struct TermEvent {
    enum class Kind { None, Key, Mouse, Resize };
    Kind kind = Kind::None;
    int key = 0;  // Key: curses' code
    // Mouse: where, which button (1 left, 2 middle, 3 right, 4 and 5 the wheel), and what it did. A press
    // and its release that reach curses together come as one click.
    enum class Action { Press, Release, Click };
    int x = 0;
    int y = 0;
    int button = 0;
    Action action = Action::Press;
};

class Terminal {
public:
    Terminal() = default;
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Takes over the terminal; false, with the terminal untouched, when it cannot.
    bool Start();
    // Gives the terminal back; Start may not be called again.
    void Stop();

    int Width() const;
    int Height() const;
    bool Utf8() const { return utf8; }
    const ModifiedArrows& Arrows() const { return arrows; }

    void Show(const Screen& screen);
    // Waits at most timeoutMs for input.
    TermEvent Read(int timeoutMs);

    // The signal that asked the program to end (Ctrl+C, hang-up, termination), 0 while none has.
    static int QuitSignal();
    // The signal was answered (a first Ctrl+C asks before quitting); the next one counts afresh.
    static void ClearQuitSignal();

private:
    bool started = false;
    bool colours = false;
    bool utf8 = false;
    ModifiedArrows arrows;
};
