// Writes the play controller's private state, for tests that must start from a state no command reaches
// quickly (a history that does not fit the board, a queue filled halfway through a run). Reading goes
// through PlayController::View like everyone else's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "play/PlayController.h"

struct PlayControllerTestAccess {
    static std::string& History(PlayController& c) { return c.history; }
    static std::string& MoveQueue(PlayController& c) { return c.moveQueue; }
    static std::string& RedoText(PlayController& c) { return c.redoText; }
    static std::string& StoredSolution(PlayController& c) { return c.storedSolution; }
    static PlayMode& Mode(PlayController& c) { return c.mode; }
    static CellMap& HintMap(PlayController& c) { return c.hintMap; }
    static std::int32_t& AutoSelectCell(PlayController& c) { return c.autoSelectCell; }
    static bool& MouseDisabled(PlayController& c) { return c.mouseDisabled; }
    static bool& RecordLookedUp(PlayController& c) { return c.recordLookedUp; }
    static bool& Replaying(PlayController& c) { return c.replaying; }
    static std::unique_ptr<PlayerFile>& Player(PlayController& c) { return c.player; }
    static Collection& OpenCollection(PlayController& c) { return *c.collection; }
    static Board& PlayedBoard(PlayController& c) { return *c.board; }
    static SolverTask& SearchTask(PlayController& c) { return c.searchTask; }
    // Hands the controller a search's answer as if its search had just ended.
    static void UseSearchResult(PlayController& c, const SolveResult& result) { c.UseSearchResult(result); }
    static ProgressKeeper& Keeper(PlayController& c) { return c.keeper; }
};

using Internals = PlayControllerTestAccess;

// Changes some of the controller's settings as the Options and Keyboard dialogs do.
template <class Change>
void ChangeSettings(PlayController& controller, Change change) {
    PlaySettings settings = controller.View().settings;
    change(settings);
    controller.ApplySettings(settings);
}
