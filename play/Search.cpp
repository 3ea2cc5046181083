// Hint and solve from the current position: the solver runs on its own thread while play goes on.
#include "play/PlayController.h"

#include <cstdio>

#include "records/MoveText.h"

namespace {

std::string PositionsText(std::uint64_t n) {
    char text[64];
    if (n < 10000)
        std::snprintf(text, sizeof text, "Searching... %llu positions", static_cast<unsigned long long>(n));
    else if (n < 1000000)
        std::snprintf(text, sizeof text, "Searching... %llu K positions", static_cast<unsigned long long>(n / 1000));
    else
        std::snprintf(text, sizeof text, "Searching... %.1f M positions", static_cast<double>(n) / 1e6);
    return text;
}

}  // namespace

void PlayController::SearchFromHere(SearchGoal goal) {
    const Operation operation(*this);
    if (!board || board->personCell < 0 || mode == PlayMode::Solved) return;
    // A second F3 while the hint is shown carries the push out, as one group of moves.
    if (goal == SearchGoal::Hint && !hintMoves.empty() && hintHistory == history && !hintMap.empty()) {
        const std::string moves = std::move(hintMoves);
        hintMoves.clear();
        SetMode(PlayMode::Idle);
        hintMap.clear();
        InvalidateBoard();
        moveQueue.assign(moves.rbegin(), moves.rend());
        SetMode(PlayMode::RunPlan);
        return;
    }
    // While moves are carried out the position is still changing; the player asks again when they end.
    if (mode == PlayMode::RunPlan || mode == PlayMode::RunKeys || mode == PlayMode::Undoing ||
        mode == PlayMode::Redoing)
        return;
    searchGoal = goal;
    searchHistory = history;
    searchGeneration = boardGeneration;
    hintMoves.clear();
    searchTask.Start(*board, GameSearchOptions(goal));
    window.ShowStatus(PositionsText(0));
}

void PlayController::CancelSearch() {
    if (!searchTask.Active()) return;
    searchTask.Cancel();
    window.ShowStatus("");
}

void PlayController::PollSearch() {
    if (!searchTask.Active()) {
        // The answer's text holds for the position it was given for.
        if (answerShown && (boardGeneration != searchGeneration || history != searchHistory)) {
            answerShown = false;
            window.ShowStatus("");
        }
        return;
    }
    // Any move, undo or level change makes the answer useless.
    if (boardGeneration != searchGeneration || history != searchHistory) {
        CancelSearch();
        return;
    }
    SolveResult result;
    if (!searchTask.TakeResult(result)) {
        window.ShowStatus(PositionsText(searchTask.Positions()));
        return;
    }
    UseSearchResult(result);
}

void PlayController::ShowPositionStatus(const std::string& text) {
    answerShown = true;
    searchGeneration = boardGeneration;
    searchHistory = history;
    window.ShowStatus(text);
}

void PlayController::UseSearchResult(const SolveResult& result) {
    answerShown = true;
    // Only a search that saw every position may tell the player to undo.
    if (result.outcome == SolveOutcome::NoSolution && result.proven) {
        window.ShowStatus("No solution from this position: undo some moves");
        return;
    }
    // The answer is checked again on the position it is offered for, by the game's step rule.
    if (result.outcome != SolveOutcome::Solved || result.moves.empty() || !SolvesPosition(*board, result.moves)) {
        char text[128];
        if (result.reason.empty() || result.reason == "time limit")
            std::snprintf(text, sizeof text, "No solution found within %.0f s",
                          GameSearchOptions(searchGoal).timeLimitSeconds);
        else
            std::snprintf(text, sizeof text, "No solution found (%s)", result.reason.c_str());
        window.ShowStatus(text);
        return;
    }
    if (searchGoal == SearchGoal::Solve) {
        redoText.assign(result.moves.rbegin(), result.moves.rend());
        GroupRedoByBox();
        char text[128];
        // A count that is not proven the fewest says so, so that the player does not take it as par.
        std::snprintf(text, sizeof text, "Solution: %d %s%s. Space plays it box by box", result.pushes,
                      result.pushes == 1 ? "push" : "pushes",
                      result.proven ? ", the fewest" : " (not proven the fewest)");
        window.ShowStatus(text);
        return;
    }
    // The hint: the walk to the first push and that push; its box and where the box goes are marked.
    const std::size_t push = result.moves.find_first_of("LRUSND");
    hintMoves = result.moves.substr(0, push + 1);
    hintHistory = history;
    std::int32_t person = board->personCell;
    for (std::size_t i = 0; i < push; ++i) person = board->Neighbour(person, LetterDirection(result.moves[i]));
    const int d = LetterDirection(result.moves[push]);
    const std::int32_t box = board->Neighbour(person, d);
    hintMap.assign(static_cast<std::size_t>(board->Size()), 0);
    hintMap[static_cast<std::size_t>(box)] = 1;
    hintMap[static_cast<std::size_t>(board->Neighbour(box, d))] = -1;
    InvalidateBoard();
    window.ShowStatus("Hint: push the marked box onto the marked cell (F3 does it)");
}
