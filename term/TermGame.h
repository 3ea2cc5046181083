// The terminal game's main loop: timer ticks at the controller's pace, input, and drawing when needed.
#pragma once

#include "term/GameAdapter.h"
#include "term/ScreenLayout.h"
#include "term/TermWindow.h"
#include "term/Terminal.h"

class TermGame {
public:
    TermGame(Terminal& terminal, TermWindow& window, GameAdapter& game);

    // Plays until the player quits or a signal ends the game; answers the exit code.
    int Run();

private:
    Terminal& terminal;
    TermWindow& window;
    GameAdapter& game;
    Overlay overlay = Overlay::None;  // Help or ConfirmQuit; messages come from the window's list
    BoardPlace place;
    bool quit = false;

    void Draw();
    void OnKey(int key);
    void OnMouse(const TermEvent& event);
};
