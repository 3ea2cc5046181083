// Tests of the solver: fewest pushes on drawn levels and against a plain search, limits, stop and progress.
#include "solver/Solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "board/Board.h"
#include "records/Collection.h"
#include "BuildSpeed.h"
#include "LevelText.h"

namespace {

SolveOptions Mode(SolveMode mode) {
    SolveOptions options;
    options.mode = mode;
    options.timeLimitSeconds = 0;
    return options;
}

int Pushes(const std::string& moves) {
    return static_cast<int>(std::count_if(moves.begin(), moves.end(), [](char c) { return c >= 'A' && c <= 'Z'; }));
}

struct DrawnCase {
    const char* name;
    const char* text;
    SolveOutcome outcome;
    int pushes;
};

TEST(Solver, FindsTheFewestPushesOnDrawnLevels) {
    const DrawnCase cases[] = {
        {"one push along a corridor", " # # # # #\n# @ $ . #\n # # # # #\n", SolveOutcome::Solved, 1},
        {"already solved", " # # # #\n# @ * #\n # # # #\n", SolveOutcome::Solved, 0},
        {"around the box to push it back",
         "  # # # # # #\n #         #\n# . $ @     #\n #         #\n  # # # # # #\n", SolveOutcome::Solved, 1},
        {"box stuck in a corner", " # # # # #\n#   @ . #\n # $ # # #\n  # #\n", SolveOutcome::NoSolution, 0},
        {"fewer boxes than targets", " # # # # # #\n# @ $ . . #\n # # # # # #\n", SolveOutcome::NoSolution, 0},
        {"a spare box stays", " # # # # # # #\n# @ $ . $   #\n # # # # # # #\n", SolveOutcome::Solved, 1},
        {"target out of reach", " # # # # # # #\n# @ * # .   #\n # # # # # # #\n", SolveOutcome::NoSolution, 0},
        {"two boxes in a corridor block each other", " # # # # # # # #\n# @ $ $   . . #\n # # # # # # # #\n",
         SolveOutcome::NoSolution, 0},
        {"two boxes in a room", "  # # # # # # #\n #   $   .     #\n#   @ $   .     #\n #             #\n  # # # # # # #\n",
         SolveOutcome::Solved, 4},
    };
    for (const DrawnCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto board = LevelFromText(c.text);
        ASSERT_TRUE(board);
        for (SolveMode mode : {SolveMode::FewestPushes, SolveMode::Fast, SolveMode::Auto}) {
            const SolveResult result = Solve(*board, Mode(mode));
            ASSERT_EQ(result.outcome, c.outcome) << result.reason;
            if (c.outcome != SolveOutcome::Solved) {
                EXPECT_TRUE(result.proven);
                continue;
            }
            EXPECT_TRUE(SolvesPosition(*board, result.moves)) << result.moves;
            EXPECT_EQ(Pushes(result.moves), result.pushes);
            if (mode != SolveMode::Fast) {
                EXPECT_TRUE(result.proven);
                EXPECT_EQ(result.pushes, c.pushes);
            }
        }
    }
}

// A plain breadth-first search by pushes over every position, with no pruning at all. When it runs out of
// positions, livePositions gets how many of them have no box where no pushes bring it onto a target: the
// positions a search without techniques stores, each once, on its way to proving there is no solution.
int PlainFewestPushes(const Board& level, std::size_t* livePositions = nullptr) {
    const auto reachArea = [&](const std::vector<std::uint8_t>& cells, std::int32_t from) {
        std::vector<std::int32_t> area{from};
        std::vector<std::uint8_t> seen(cells.size(), 0);
        seen[static_cast<std::size_t>(from)] = 1;
        for (std::size_t k = 0; k < area.size(); ++k)
            for (int d = 0; d < 6; ++d) {
                const std::int32_t n = level.Neighbour(area[k], d);
                if ((cells[static_cast<std::size_t>(n)] & BlockMask) != 0 || seen[static_cast<std::size_t>(n)]) continue;
                seen[static_cast<std::size_t>(n)] = 1;
                area.push_back(n);
            }
        return area;
    };
    const auto solved = [](const std::vector<std::uint8_t>& cells) {
        return std::none_of(cells.begin(), cells.end(),
                            [](std::uint8_t c) { return (c & (SolidMask | TargetBit | BoxBit)) == TargetBit; });
    };
    // Pulled from the targets, walls alone considered.
    std::vector<std::uint8_t> live(level.cells.size(), 0);
    for (std::size_t c = 0; c < live.size(); ++c) live[c] = (level.cells[c] & (SolidMask | TargetBit)) == TargetBit;
    for (bool grew = true; grew;) {
        grew = false;
        for (std::int32_t x = 0; x < level.Size(); ++x)
            for (int d = 0; live[static_cast<std::size_t>(x)] && d < 6; ++d) {
                const std::int32_t from = level.Neighbour(x, d);
                const std::int32_t stand = level.Neighbour(from, d);
                if ((level.cells[static_cast<std::size_t>(from)] & SolidMask) != 0 ||
                    (level.cells[static_cast<std::size_t>(stand)] & SolidMask) != 0 || live[static_cast<std::size_t>(from)])
                    continue;
                live[static_cast<std::size_t>(from)] = 1;
                grew = true;
            }
    }
    // A target walled off from the person's floor never gets a box, so then no position is live.
    std::vector<std::uint8_t> emptied = level.cells;
    for (std::uint8_t& c : emptied)
        if ((c & SolidMask) == 0) c &= static_cast<std::uint8_t>(~BoxBit);
    std::vector<std::uint8_t> floor(level.cells.size(), 0);
    for (std::int32_t c : reachArea(emptied, level.personCell)) floor[static_cast<std::size_t>(c)] = 1;
    bool reachable = true;
    for (std::size_t c = 0; c < live.size(); ++c)
        if ((level.cells[c] & (SolidMask | TargetBit)) == TargetBit && !floor[c]) reachable = false;
    const auto alive = [&](const std::vector<std::uint8_t>& cells) {
        if (!reachable) return false;
        for (std::size_t c = 0; c < cells.size(); ++c)
            if ((cells[c] & (SolidMask | BoxBit)) == BoxBit && !live[c]) return false;
        return true;
    };
    using State = std::pair<std::vector<std::uint8_t>, std::int32_t>;
    std::map<State, int> seen;
    std::vector<State> layer;
    const auto start = reachArea(level.cells, level.personCell);
    layer.push_back({level.cells, *std::min_element(start.begin(), start.end())});
    seen[layer[0]] = 0;
    for (int pushes = 0; !layer.empty(); ++pushes) {
        std::vector<State> next;
        for (const auto& [cells, person] : layer) {
            if (solved(cells)) return pushes;
            for (std::int32_t stand : reachArea(cells, person))
                for (int d = 0; d < 6; ++d) {
                    const std::int32_t box = level.Neighbour(stand, d);
                    const std::int32_t to = level.Neighbour(box, d);
                    if ((cells[static_cast<std::size_t>(box)] & BoxBit) == 0 ||
                        (cells[static_cast<std::size_t>(to)] & BlockMask) != 0)
                        continue;
                    std::vector<std::uint8_t> moved = cells;
                    moved[static_cast<std::size_t>(box)] &= static_cast<std::uint8_t>(~BoxBit);
                    moved[static_cast<std::size_t>(to)] |= BoxBit;
                    const auto area = reachArea(moved, box);
                    State child{moved, *std::min_element(area.begin(), area.end())};
                    if (seen.emplace(child, pushes + 1).second) next.push_back(std::move(child));
                }
        }
        layer = std::move(next);
    }
    if (livePositions)
        *livePositions = static_cast<std::size_t>(
            std::count_if(seen.begin(), seen.end(), [&](const auto& entry) { return alive(entry.first.first); }));
    return -1;
}

// Small random rooms, solved and unsolvable, compared with the plain search: with every technique, with none,
// and in the fast mode, whose backward search must also prove the unsolvable ones. Without techniques an
// unsolvable room's search must also store exactly the plain search's live positions.
TEST(Solver, AgreesWithAPlainSearchOnRandomRooms) {
    std::mt19937 random(7);
    int solvable = 0, unsolvable = 0;
    for (int round = 0; round < 2000; ++round) {
        const int columns = 5, rows = 4;
        std::vector<std::string> grid(rows, std::string(columns, ' '));
        for (auto& row : grid)
            for (char& c : row)
                if (random() % 100 < 18) c = '#';
        const int boxes = 2 + static_cast<int>(random() % 2);
        std::vector<std::pair<int, int>> free;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                if (grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == ' ') free.emplace_back(r, c);
        std::shuffle(free.begin(), free.end(), random);
        if (static_cast<int>(free.size()) < 2 * boxes + 1) continue;
        grid[static_cast<std::size_t>(free[0].first)][static_cast<std::size_t>(free[0].second)] = '@';
        for (int b = 0; b < boxes; ++b) {
            auto [r, c] = free[static_cast<std::size_t>(1 + b)];
            grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = '$';
            auto [tr, tc] = free[static_cast<std::size_t>(1 + boxes + b)];
            grid[static_cast<std::size_t>(tr)][static_cast<std::size_t>(tc)] = '.';
        }
        std::string text;
        for (int r = -1; r <= rows; ++r) {
            std::string row = (r + 1) % 2 == 1 ? " " : "";
            for (int c = -1; c <= columns; ++c) {
                const bool edge = r < 0 || r == rows || c < 0 || c == columns;
                row += edge ? '#' : grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
                row += ' ';
            }
            text += row + "\n";
        }
        SCOPED_TRACE(text);
        const auto board = LevelFromText(text);
        ASSERT_TRUE(board);
        std::size_t live = 0;
        const int expected = PlainFewestPushes(*board, &live);
        (expected < 0 ? unsolvable : solvable)++;
        SolveOptions all = Mode(SolveMode::FewestPushes);
        SolveOptions none = all;
        none.techniques = SolverTechniques{false, false, false, false};
        for (const SolveOptions& options : {all, none, Mode(SolveMode::Fast)}) {
            const SolveResult result = Solve(*board, options);
            const bool fast = options.mode == SolveMode::Fast;
            if (expected < 0) {
                EXPECT_EQ(result.outcome, SolveOutcome::NoSolution);
                EXPECT_TRUE(result.proven);
                // Stored once each, or a position's person area was named in two ways (or two areas in one).
                if (!options.techniques.matching) {
                    EXPECT_EQ(result.positions, live);
                }
            } else {
                ASSERT_EQ(result.outcome, SolveOutcome::Solved);
                EXPECT_TRUE(SolvesPosition(*board, result.moves));
                if (fast) {
                    EXPECT_GE(result.pushes, expected);
                } else {
                    EXPECT_EQ(result.pushes, expected);
                    EXPECT_TRUE(result.proven);
                }
            }
        }
    }
    // The rooms must show both answers, or the comparison proves little.
    EXPECT_GT(solvable, 10);
    EXPECT_GT(unsolvable, 5);
}

// The bundled levels whose fewest pushes the backward search that made them proved.
TEST(Solver, MatchesTheProvenPushCountsOfBundledLevels) {
    const std::string path = std::string(ZELVORIN_LEVELS_DIR) + "/starter.fvs";
    std::ifstream known(std::string(ZELVORIN_TEST_DATA_DIR) + "/starter-solutions.txt");
    ASSERT_TRUE(known);
    std::map<int, std::string> solutions;
    for (std::string line; std::getline(known, line);) {
        std::istringstream in(line);
        int n = 0;
        std::string moves;
        if (line.empty() || line[0] == '#' || !(in >> n >> moves)) continue;
        solutions[n] = moves;
    }
    Collection collection;
    collection.Load(path);
    for (int n : {3, 12, 24, 25, 27}) {
        SCOPED_TRACE("level " + std::to_string(n));
        ASSERT_TRUE(collection.IsLevel(n));
        const SolveResult result = Solve(*collection.levels[static_cast<std::size_t>(n)], Mode(SolveMode::FewestPushes));
        ASSERT_EQ(result.outcome, SolveOutcome::Solved);
        EXPECT_TRUE(result.proven);
        EXPECT_EQ(result.pushes, Pushes(solutions[n]));
    }
}

// Auto proves the fewest pushes only within its share of the time; with none, the fast mode answers.
TEST(Solver, AutoGivesTheProofItsShareOfTheTime) {
    Collection collection;
    collection.Load(std::string(ZELVORIN_LEVELS_DIR) + "/starter.fvs");
    ASSERT_TRUE(collection.IsLevel(12));
    for (const double share : {0.0, 0.5}) {
        SCOPED_TRACE(share);
        SolveOptions options;
        options.timeLimitSeconds = 60;
        options.proofShare = share;
        const SolveResult result = Solve(*collection.levels[12], options);
        ASSERT_EQ(result.outcome, SolveOutcome::Solved);
        EXPECT_EQ(result.proven, share > 0);
    }
}

TEST(Solver, StopFlagRaisedBeforeTheStartStopsAtOnce) {
    const auto board = LevelFromText(OpenRoomText(38, 38, 30));
    ASSERT_TRUE(board);
    std::atomic<bool> stop{true};
    SolveOptions options = Mode(SolveMode::Auto);
    options.stop = &stop;
    const SolveResult result = Solve(*board, options);
    EXPECT_EQ(result.outcome, SolveOutcome::Stopped);
    EXPECT_TRUE(result.moves.empty());
}

// The caller gets control back soon after raising the flag from another thread, or after the time limit, in
// every phase. On the largest room the solver numbers (about 65,000 floor cells) with 1,000 boxes, the table
// of distances to the targets takes more than a second to fill and the first matching most of a second more;
// on a smaller room crowded with as many boxes the table is soon filled and the matching is what takes long;
// with 300 boxes the search itself soon runs, each expansion flooding the room thousands of times. On an
// optimised build the delays below fall in those phases; slower builds stop earlier ones.
TEST(Solver, StopFlagAndTimeLimitEndEveryPhase) {
    const auto small = LevelFromText(OpenRoomText(38, 38, 30));
    const auto largest = LevelFromText(OpenRoomText(255, 255, 1000));
    const auto crowded = LevelFromText(OpenRoomText(120, 120, 1000));
    const auto large = LevelFromText(OpenRoomText(250, 250, 300));
    ASSERT_TRUE(small && largest && crowded && large);
    struct Case {
        const char* name;
        const Board& board;
        SolveMode mode;
        int stopAfterMilliseconds;  // 0: the time limit ends it
        double timeLimitSeconds;
    };
    const Case cases[] = {
        {"small room, preparing", *small, SolveMode::FewestPushes, 1, 0},
        {"small room, fewest pushes", *small, SolveMode::FewestPushes, 300, 0},
        // The fast mode solves the small room within a few hundred milliseconds now: stop it on a large one.
        {"large room, fast", *large, SolveMode::Fast, 1500, 0},
        {"small room, auto", *small, SolveMode::Auto, 300, 0},
        {"largest room, level tables", *largest, SolveMode::Auto, 100, 0},
        {"largest room, level tables later", *largest, SolveMode::Auto, 600, 0},
        {"large room, searching", *large, SolveMode::FewestPushes, 1500, 0},
        {"crowded room, first matching, time limit", *crowded, SolveMode::FewestPushes, 0, 0.3},
        {"largest room, time limit", *largest, SolveMode::Auto, 0, 0.5},
        {"large room, time limit", *large, SolveMode::Auto, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<bool> stop{false};
        std::atomic<std::uint64_t> reported{0};
        SolveOptions options = Mode(c.mode);
        options.stop = &stop;
        options.timeLimitSeconds = c.timeLimitSeconds;
        options.progress = [&](const SolveProgress& p) { reported = p.positions; };
        SolveResult result;
        const auto started = std::chrono::steady_clock::now();
        std::thread search([&] { result = Solve(c.board, options); });
        auto raised = started + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                    std::chrono::duration<double>(c.timeLimitSeconds));
        if (c.stopAfterMilliseconds > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(c.stopAfterMilliseconds));
            raised = std::chrono::steady_clock::now();
            stop = true;
        }
        search.join();
        const auto waited = std::chrono::steady_clock::now() - raised;
        if (c.stopAfterMilliseconds > 0) {
            EXPECT_EQ(result.outcome, SolveOutcome::Stopped);
        } else {
            EXPECT_EQ(result.outcome, SolveOutcome::GaveUp);
            EXPECT_EQ(result.reason, "time limit");
        }
        EXPECT_TRUE(result.moves.empty());
        if (&c.board == small.get() && c.stopAfterMilliseconds >= 300) {
            EXPECT_GT(reported.load(), 0u);
        }
        const double milliseconds = std::chrono::duration<double, std::milli>(waited).count();
        std::printf("%s: returned %.1f ms after the %s\n", c.name, milliseconds,
                    c.stopAfterMilliseconds > 0 ? "stop" : "time limit");
        EXPECT_LT(waited, StopBound);
    }
}

// The largest board the game accepts has far more floor than the solver numbers; it is refused at once.
TEST(Solver, RefusesTheLargestAcceptedBoardAtOnce) {
    const auto board = LevelFromText(OpenRoomText(MaxLevelSide - 2, MaxLevelSide - 2, 1000));
    ASSERT_TRUE(board);
    ASSERT_GE(std::min(board->width, board->height), MaxLevelSide);  // the drawn rows and a margin
    const auto started = std::chrono::steady_clock::now();
    const SolveResult result = Solve(*board, Mode(SolveMode::Auto));
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(result.outcome, SolveOutcome::GaveUp);
    EXPECT_EQ(result.reason, "board too large");
    EXPECT_LT(took, StopBound);
}

// A lower bound of more pushes than the search can count is no proof that the level has no solution. The room
// the issue came with, and a wide one that shows the same in a fraction of the time.
TEST(Solver, ABoundTooLargeToCountProvesNothing) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"250 x 250, 600 boxes", OpenRoomText(250, 250, 600)},
        {"990 x 40, 150 boxes", OpenRoomText(990, 40, 150)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto board = LevelFromText(c.text);
        ASSERT_TRUE(board);
        for (SolveMode mode : {SolveMode::Auto, SolveMode::Fast}) {
            SolveOptions options = Mode(mode);
            options.timeLimitSeconds = 2;
            const SolveResult result = Solve(*board, options);
            EXPECT_EQ(result.outcome, SolveOutcome::GaveUp);
            EXPECT_FALSE(result.proven);
            EXPECT_TRUE(result.reason == "too many pushes" || result.reason == "time limit") << result.reason;
        }
    }
}

// The level's distance tables count too: a limit they do not fit in is refused before anything is stored.
TEST(Solver, GivesUpCleanlyAtTheMemoryLimit) {
    const auto board = LevelFromText(OpenRoomText(38, 38, 30));
    ASSERT_TRUE(board);
    const struct {
        const char* name;
        std::size_t limit;
        bool searched;
    } cases[] = {
        {"while searching", 512u << 10, true},
        {"below the level's tables", 100u << 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SolveOptions options = Mode(SolveMode::FewestPushes);
        options.memoryLimit = c.limit;
        const SolveResult result = Solve(*board, options);
        EXPECT_EQ(result.outcome, SolveOutcome::GaveUp);
        EXPECT_EQ(result.reason, "memory limit");
        EXPECT_LE(result.peakBytes, options.memoryLimit);
        if (c.searched) {
            EXPECT_GT(result.positions, 1000u);
        } else {
            EXPECT_EQ(result.positions, 0u);
        }
    }
}

TEST(Solver, PositionAndTimeLimitsGiveUpWithTheirReason) {
    const auto board = LevelFromText(OpenRoomText(20, 20, 12));
    ASSERT_TRUE(board);
    SolveOptions byPositions = Mode(SolveMode::FewestPushes);
    byPositions.positionLimit = 500;
    const SolveResult counted = Solve(*board, byPositions);
    EXPECT_EQ(counted.outcome, SolveOutcome::GaveUp);
    EXPECT_EQ(counted.reason, "position limit");
    EXPECT_LE(counted.positions, 500u);

    SolveOptions byTime = Mode(SolveMode::FewestPushes);
    byTime.timeLimitSeconds = 0.05;
    byTime.positionLimit = 0;
    const SolveResult timed = Solve(*board, byTime);
    if (timed.outcome != SolveOutcome::Solved) {
        EXPECT_EQ(timed.reason, "time limit");
    }
}

TEST(SolvesPosition, ReplaysByTheStepRule) {
    const auto board = LevelFromText(" # # # # # #\n# @ $   . #\n # # # # # #\n");
    ASSERT_TRUE(board);
    const struct {
        const char* moves;
        bool solves;
    } cases[] = {
        {"RR", true},   {"RRl", true},  {"R", false},  {"rR", false},
        {"LRR", false}, {"RRR", false}, {"Rx", false}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(SolvesPosition(*board, c.moves), c.solves) << c.moves;
}

TEST(BoxesOnDeadCells, NamesOnlyBoxesThatCanReachNoTarget) {
    const struct {
        const char* text;
        std::size_t dead;
    } cases[] = {
        {" # # # # #\n#   @ . #\n # $ # # #\n  # #\n", 1},
        {" # # # # #\n# @ $ . #\n # # # # #\n", 0},
        // A spare box may stay where it stands.
        {" # # # # # #\n# $ @ $ . #\n # # # # # #\n", 0},
    };
    for (const auto& c : cases) {
        const auto board = LevelFromText(c.text);
        ASSERT_TRUE(board);
        EXPECT_EQ(BoxesOnDeadCells(*board).size(), c.dead) << c.text;
    }
}

}  // namespace
