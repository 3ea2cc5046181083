// Runs the searches a mode asks for, turns the pushes into move letters and checks them by replay.
#include "solver/Solver.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

#include "board/Board.h"
#include "board/MoveEngine.h"
#include "board/MoveLetters.h"
#include "solver/PushSearch.h"
#include "solver/SolverLevel.h"

namespace {

// The fast mode's trust in the lower bound: high enough to dive, low enough to keep solutions short.
constexpr int FastWeight = 3;

double ThreadCpuSeconds() {
#if defined(CLOCK_THREAD_CPUTIME_ID)
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
#else
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
#endif
}

// The walks between the pushes: the shortest walk of the person to the cell behind each box. Each walk is a
// flood of the floor, and a long solution on a large level has thousands, so check is heeded; empty when it
// fired.
std::string MoveLetters(const SolverLevel& level, const std::vector<SearchPush>& pushes, StopCheck& check) {
    const auto floor = static_cast<std::size_t>(level.FloorCount());
    std::vector<std::uint8_t> occupied(floor, 0);
    for (SolverCell b : level.startBoxes) occupied[b] = 1;
    std::vector<std::int32_t> came(floor);
    std::vector<SolverCell> pending;
    SolverCell person = level.startPerson;
    std::string moves;
    for (const SearchPush& push : pushes) {
        const SolverCell stand = level.Next(push.box, Opposite(static_cast<Direction>(push.direction)));
        std::fill(came.begin(), came.end(), -1);
        came[person] = 6;
        pending.assign(1, person);
        for (std::size_t k = 0; k < pending.size() && came[stand] < 0; ++k)
            for (int d = 0; d < 6; ++d) {
                const SolverCell n = level.Next(pending[k], d);
                if (n == SolverLevel::Wall || occupied[n] || came[n] >= 0) continue;
                came[n] = d;
                pending.push_back(n);
            }
        if (came[stand] < 0 || check.Spend(floor + pending.size())) return {};
        std::string walk;
        for (SolverCell at = stand; at != person;) {
            const int d = came[at];
            walk += PlainStepLetters[d];
            at = level.Next(at, Opposite(static_cast<Direction>(d)));
        }
        moves.append(walk.rbegin(), walk.rend());
        moves += PlainLettersByDirection[push.direction];
        const SolverCell to = level.Next(push.box, push.direction);
        occupied[push.box] = 0;
        occupied[to] = 1;
        person = push.box;
    }
    return moves;
}

}  // namespace

SolveResult Solve(const Board& board, const SolveOptions& options) {
    const auto started = PushSearch::Clock::now();
    const double cpuStarted = ThreadCpuSeconds();
    SolveResult result;
    const auto finish = [&]() {
        result.seconds = std::chrono::duration<double>(PushSearch::Clock::now() - started).count();
        result.cpuSeconds = ThreadCpuSeconds() - cpuStarted;
        return result;
    };

    const auto noLimit = PushSearch::Clock::time_point::max();
    const auto limit = std::chrono::duration_cast<PushSearch::Clock::duration>(
        std::chrono::duration<double>(options.timeLimitSeconds));
    const auto deadline = options.timeLimitSeconds > 0 ? started + limit : noLimit;
    // Setting up and writing out the answer heed the stop and the whole time limit, as the searches do.
    StopCheck check(options.stop, deadline);
    const auto interrupted = [&] {
        if (check.Reason() == StopReason::Stopped) result.outcome = SolveOutcome::Stopped;
        else result.reason = "time limit";
        return finish();
    };

    SolverLevel level;
    switch (level.Build(board, options.techniques, check)) {
    case LevelBuild::Built: break;
    case LevelBuild::TooLarge: result.reason = "board too large"; return finish();
    case LevelBuild::MemoryLimit: result.reason = "memory limit"; return finish();
    case LevelBuild::Interrupted: return interrupted();
    }
    if (level.hopeless) {
        result.outcome = SolveOutcome::NoSolution;
        result.proven = true;
        return finish();
    }

    // Auto gives the proof its share of the time, and the fast searches the rest.
    const auto proofLimit = std::chrono::duration_cast<PushSearch::Clock::duration>(
        std::chrono::duration<double>(options.timeLimitSeconds * std::clamp(options.proofShare, 0.0, 1.0)));
    const auto proofDeadline =
        options.mode == SolveMode::Auto && options.timeLimitSeconds > 0 ? started + proofLimit : deadline;

    std::vector<SearchPush> pushes;
    SearchEnd end = SearchEnd::Exhausted;
    bool proven = false;
    const auto run = [&](int weight, PushSearch::Clock::time_point until, SearchDirection direction) {
        // The distances this search needs, on its own clock: the first table it builds counts as its time.
        StopCheck setUp(options.stop, until);
        const LevelBuild tables = level.BuildDistances(
            direction == SearchDirection::Backwards ? DistanceTable::FromStart : DistanceTable::ToTargets, setUp,
            options.memoryLimit);
        if (tables != LevelBuild::Built) {
            proven = false;
            end = tables == LevelBuild::MemoryLimit       ? SearchEnd::MemoryLimit
                  : setUp.Reason() == StopReason::Stopped ? SearchEnd::Stopped
                                                          : SearchEnd::TimeLimit;
            return;
        }
        PushSearch search(level, options, weight, until, direction);
        end = search.Run();
        result.positions += search.Positions();
        result.peakBytes = std::max(result.peakBytes, search.PeakBytes());
        pushes = std::move(search.solution);
        // Running out of positions proves there is no solution in either mode, since only lost positions
        // are left out; only the fewest-pushes mode proves a solution the shortest.
        proven = end == SearchEnd::Exhausted || (end == SearchEnd::Solved && weight == 1);
    };
    const auto gaveUp = [&end] {
        return end == SearchEnd::TimeLimit || end == SearchEnd::MemoryLimit || end == SearchEnd::PositionLimit ||
               end == SearchEnd::Unsuited || end == SearchEnd::TooManyPushes;
    };
    // A search that stored nothing for too many pushes found a lower bound past what any search can count
    // from the start, in either direction, so no other search is tried.
    const auto hopelesslyLong = [&] { return end == SearchEnd::TooManyPushes && result.positions == 0; };
    if (options.mode != SolveMode::Fast) run(1, proofDeadline, SearchDirection::Forwards);
    if (options.mode == SolveMode::Fast || (options.mode == SolveMode::Auto && gaveUp() && !hopelesslyLong())) {
        // Backwards first, which rarely needs long; forwards with what is left.
        const auto now = PushSearch::Clock::now();
        run(FastWeight, deadline == noLimit ? noLimit : now + (deadline - now) / 2, SearchDirection::Backwards);
        if (gaveUp() && !hopelesslyLong()) run(FastWeight, deadline, SearchDirection::Forwards);
    }

    result.proven = proven;
    switch (end) {
    case SearchEnd::Solved: {
        result.moves = MoveLetters(level, pushes, check);
        if (check.Fired()) {
            result.moves.clear();
            result.proven = false;
            return interrupted();
        }
        if (!SolvesPosition(board, result.moves)) {
            result = SolveResult{};
            result.reason = "solution failed its check";
            return finish();
        }
        result.outcome = SolveOutcome::Solved;
        result.pushes = static_cast<std::int32_t>(pushes.size());
        break;
    }
    case SearchEnd::Exhausted: result.outcome = SolveOutcome::NoSolution; break;
    case SearchEnd::Stopped: result.outcome = SolveOutcome::Stopped; break;
    case SearchEnd::TimeLimit: result.reason = "time limit"; break;
    case SearchEnd::MemoryLimit: result.reason = "memory limit"; break;
    case SearchEnd::PositionLimit: result.reason = "position limit"; break;
    case SearchEnd::TooManyPushes: result.reason = "too many pushes"; break;
    case SearchEnd::Unsuited: break;  // only ever followed by a forward search
    }
    return finish();
}

bool SolvesPosition(const Board& board, const std::string& moves) {
    const std::int32_t size = board.Size();
    if (board.personCell < 0 || board.personCell >= size || board.cells.size() != static_cast<std::size_t>(size))
        return false;
    std::unique_ptr<Board> play = CopyBoard(board);
    MoveEngine engine(*play);
    // A letter must move exactly as written: a lower-case letter that would push is no solution's letter.
    for (char letter : moves)
        if (engine.Step(letter) != letter) return false;
    for (std::uint8_t c : play->cells)
        if ((c & (SolidMask | TargetBit | BoxBit)) == TargetBit) return false;
    return true;
}

std::vector<std::int32_t> BoxesOnDeadCells(const Board& board) {
    std::vector<std::int32_t> cells;
    SolverLevel level;
    StopCheck never(nullptr, StopCheck::Clock::time_point::max());
    if (level.Build(board, SolverTechniques{}, never) != LevelBuild::Built || !level.exactBoxes) return cells;
    for (SolverCell b : level.startBoxes)
        if (level.IsDead(b)) cells.push_back(level.boardCell[b]);
    return cells;
}
