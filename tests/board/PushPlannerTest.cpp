// Tests of push planning: counts, plan texts, reach maps and the choice among boxes.
#include "board/PushPlanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "board/Board.h"
#include "records/Collection.h"
#include "LevelText.h"

namespace {

// Letters in a level text are plain floor; a test names a cell by drawing a letter on it. The cell is
// found by building the level once more with the person on that letter.
std::int32_t CellMarked(std::string text, char mark) {
    if (mark == '@') {
        const auto board = LevelFromText(text);
        return board ? board->personCell : -1;
    }
    std::replace(text.begin(), text.end(), '@', '-');
    std::replace(text.begin(), text.end(), '+', '.');
    std::replace(text.begin(), text.end(), mark, '@');
    const auto board = LevelFromText(text);
    return board ? board->personCell : -1;
}

// Every cell drawn as mark, in no particular order.
std::vector<std::int32_t> CellsMarked(const std::string& text, char mark) {
    std::vector<std::int32_t> found;
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) {
        std::string one = text;
        for (char& c : one)
            if (c == mark) c = '-';
        one[at] = mark;
        found.push_back(CellMarked(one, mark));
    }
    return found;
}

// The boxes of a board in cell order.
std::vector<std::int32_t> BoxesOf(const Board& board) {
    std::vector<std::int32_t> boxes;
    for (std::int32_t i = 0; i < board.Size(); ++i)
        if ((board.cells[i] & BoxBit) != 0 && (board.cells[i] & SolidMask) == 0) boxes.push_back(i);
    return boxes;
}

// Every operation must leave the Board as it was.
void ExpectUntouched(const Board& board, const std::vector<std::uint8_t>& cellsBefore) {
    EXPECT_EQ(board.cells, cellsBefore);
}

Direction DirectionOfLetter(char letter) {
    switch (letter | 0x20) {
    case 'l': return Left;
    case 'r': return Right;
    case 'u': return UpLeft;
    case 's': return DownLeft;
    case 'n': return UpRight;
    default: return DownRight;
    }
}

// Plays a reversed plan text on the board's cells, the other boxes staying put. Returns the number of
// pushes when every step enters open floor, every push moves the planned box into open floor and the box
// ends on target; -1 otherwise.
int ReplayPlan(const Board& board, std::int32_t box, std::int32_t target, const std::string& text) {
    std::vector<std::uint8_t> cells = board.cells;
    std::int32_t person = board.personCell;
    int pushes = 0;
    for (auto letter = text.rbegin(); letter != text.rend(); ++letter) {
        if (std::string("lrusndLRUSND").find(*letter) == std::string::npos) return -1;
        const Direction d = DirectionOfLetter(*letter);
        const std::int32_t next = board.Neighbour(person, d);
        if (*letter >= 'a') {
            if ((cells[next] & BlockMask) != 0) return -1;
        } else {
            const std::int32_t beyond = board.Neighbour(next, d);
            if (next != box || (cells[beyond] & BlockMask) != 0) return -1;
            cells[box] &= static_cast<std::uint8_t>(~BoxBit);
            box = beyond;
            cells[box] |= BoxBit;
            ++pushes;
        }
        person = next;
    }
    return box == target ? pushes : -1;
}

constexpr int Unreached = 1 << 30;

// The slow, obvious answer: Dijkstra's search over (box cell, person cell, whether the last move was a
// push), ordered by pushes and then by steps; the other boxes stay put.
struct PairSearch {
    std::vector<int> fewestPushes;               // per cell: to bring the box there; Unreached if never
    std::vector<std::pair<int, int>> afterPush;  // per side * size + cell: (pushes, steps) right after a push
    int stepsBeside[6];                          // per side of the box's own cell: steps before any push

    PairSearch(const Board& board, std::int32_t box) {
        const std::int32_t size = board.Size();
        std::vector<std::uint8_t> cells = board.cells;
        cells[box] &= static_cast<std::uint8_t>(~BoxBit);
        auto open = [&](std::int32_t cell) { return (cells[cell] & BlockMask) == 0; };
        using Cost = std::pair<int, int>;
        const Cost never{Unreached, Unreached};
        std::vector<Cost> cost(static_cast<std::size_t>(size) * size * 2, never);
        auto index = [&](std::int32_t b, std::int32_t p, int pushed) {
            return (static_cast<std::size_t>(b) * size + p) * 2 + pushed;
        };
        using Entry = std::pair<Cost, std::size_t>;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
        auto offer = [&](std::size_t state, Cost c) {
            if (c < cost[state]) {
                cost[state] = c;
                queue.emplace(c, state);
            }
        };
        offer(index(box, board.personCell, 0), {0, 0});
        while (!queue.empty()) {
            const auto [c, state] = queue.top();
            queue.pop();
            if (c != cost[state]) continue;
            const auto b = static_cast<std::int32_t>(state / 2 / size);
            const auto p = static_cast<std::int32_t>(state / 2 % size);
            for (int d = 0; d < 6; ++d) {
                const std::int32_t next = board.Neighbour(p, d);
                if (next != b) {
                    if (open(next)) offer(index(b, next, 0), {c.first, c.second + 1});
                } else if (open(board.Neighbour(b, d))) {
                    offer(index(board.Neighbour(b, d), b, 1), {c.first + 1, c.second});
                }
            }
        }
        fewestPushes.assign(size, Unreached);
        afterPush.assign(static_cast<std::size_t>(size) * 6, never);
        for (std::int32_t b = 0; b < size; ++b) {
            for (std::int32_t p = 0; p < size; ++p)
                for (int pushed = 0; pushed < 2; ++pushed)
                    fewestPushes[b] = std::min(fewestPushes[b], cost[index(b, p, pushed)].first);
            for (int side = 0; side < 6; ++side) {
                const std::int32_t p = board.Neighbour(b, side);
                if (p >= 0 && p < size) afterPush[side * size + b] = cost[index(b, p, 1)];
            }
        }
        for (int side = 0; side < 6; ++side) {
            const Cost beside = cost[index(box, board.Neighbour(box, side), 0)];
            stepsBeside[side] = beside.first == 0 ? beside.second : Unreached;
        }
    }
};

// The push letters a plan to target must have, in stored order: going back from the target, each cell's
// side with the fewest steps among the states with the right number of pushes, earlier sides winning ties.
std::string ExpectedPushLetters(const Board& board, const PairSearch& reference, std::int32_t target,
                                int pushes) {
    const Direction order[6] = {DownRight, UpRight, DownLeft, UpLeft, Right, Left};
    const char letterFromSide[6] = {'R', 'L', 'D', 'N', 'S', 'U'};
    std::string letters;
    for (int key = pushes; key >= 1; --key) {
        Direction side = Left;
        int fewest = Unreached;
        for (Direction s : order) {
            const auto [n, steps] = reference.afterPush[s * board.Size() + target];
            if (n == key && steps < fewest) {
                side = s;
                fewest = steps;
            }
        }
        letters += letterFromSide[side];
        target = board.Neighbour(target, side);
    }
    return letters;
}

// A walled rectangle of inner cells with random walls, boxes and targets, and the person on open floor.
std::unique_ptr<Board> RandomBoard(std::mt19937& rng, int innerWidth, int innerHeight, int wallPercent,
                                   int boxes) {
    auto board = std::make_unique<Board>();
    board->width = innerWidth + 2;
    board->height = innerHeight + 2;
    board->cells.assign(static_cast<std::size_t>(board->Size()), OutsideCode);
    std::vector<std::int32_t> inner;
    for (int row = 1; row <= innerHeight; ++row)
        for (int col = 1; col <= innerWidth; ++col) inner.push_back(row * board->width + col);
    std::uniform_int_distribution<int> percent(0, 99);
    for (std::int32_t i : inner) {
        board->cells[i] = percent(rng) < wallPercent ? WallCode : 0;
        if (board->cells[i] == 0 && percent(rng) < 15) board->cells[i] |= TargetBit;
    }
    std::shuffle(inner.begin(), inner.end(), rng);
    for (std::int32_t i : inner) {
        if (board->cells[i] == WallCode) continue;
        if (boxes-- > 0)
            board->cells[i] |= BoxBit;
        else if (board->personCell < 0)
            board->personCell = i;
    }
    board->CountOpenTargets();
    return board;
}

// An open room; the box stands in an odd row with the person on its left.
const char* const OddRowRoom =
    " # # # # # # # #\n"
    "# - - - - - - - #\n"
    " # - - - a - - #\n"
    "# - - @ $ - - - #\n"
    " # - - b - - - #\n"
    "# - - - - - - - #\n"
    " # # # # # # # #\n";

TEST(PushPlanning, PlansFewestPushesWithShortestWalks) {
    // Texts are in stored order: the last character is played first.
    struct Case {
        const char* name;
        const char* level;
        char target;
        int pushes;
        const char* text;
    };
    const Case cases[] = {
        {"three pushes straight on", "# # # # # # # #\n # @ $ - - x #\n# # # # # # # #\n", 'x', 3, "RRR"},
        {"up right: one step round, then push", OddRowRoom, 'a', 1, "Nd"},
        {"down left: two steps round, then push", OddRowRoom, 'b', 1, "Srn"},
        {"onto the person's own cell: three steps round", OddRowRoom, '@', 1, "Ldrn"},
        // d R n D and r D s R both take two steps; the last push from side UpLeft is preferred to Left.
        {"equal plans: the side looked at first wins",
         " # # # # # # # #\n"
         "# - - @ - - - - #\n"
         " # - - - $ - - #\n"
         "# - - - - - x - #\n"
         " # - - - - - - #\n"
         "# # # # # # # # #\n",
         'x', 2, "DnRd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto board = LevelFromText(c.level);
        ASSERT_TRUE(board);
        const std::int32_t box = BoxesOf(*board).front();
        const std::int32_t target = CellMarked(c.level, c.target);
        const auto before = board->cells;
        EXPECT_EQ(board->PushCount(box, target), c.pushes);
        ExpectUntouched(*board, before);
        std::string text = "stale";
        EXPECT_EQ(board->PushPath(box, target, text), c.pushes);
        EXPECT_EQ(text, c.text);
        ExpectUntouched(*board, before);
    }
}

TEST(PushPlanning, RefusesWhatCannotBePlanned) {
    // x can be walked to from the box but only round a bend, so no push brings the box there; y is walled in.
    const char* const level =
        " # # # # # # # # #\n"
        "# - - - - - # x #\n"
        " # A @ $ - - - # #\n"
        "# - $ - - - # # # #\n"
        " # - - - - - # y #\n"
        "# # # # # # # # # #\n";
    const auto board = LevelFromText(level);
    ASSERT_TRUE(board);
    const std::vector<std::int32_t> boxes = BoxesOf(*board);
    ASSERT_EQ(boxes.size(), 2u);
    const std::int32_t box = boxes[0];  // the upper one
    const std::int32_t floor = CellMarked(level, 'A');
    const std::int32_t wall = box - 2 * board->width;
    ASSERT_EQ(board->cells[wall], WallCode);
    struct Case {
        const char* name;
        std::int32_t box;
        std::int32_t target;
    };
    const Case cases[] = {
        {"no box on the box cell", floor, box + 1},
        {"target holds another box", box, boxes[1]},
        {"target is a wall", box, wall},
        {"target is the box's own cell", box, box},
        {"target beyond the last cell", box, board->Size() + 3},
        {"box index below the board", -5, floor},
        {"box index beyond the last cell", board->Size(), floor},
        {"the box would have to pass a wall", box, CellMarked(level, 'x')},
        {"target closed off from the box", box, CellMarked(level, 'y')},
    };
    const auto before = board->cells;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(board->PushCount(c.box, c.target), -1);
        ExpectUntouched(*board, before);
        std::string text = "stale";
        EXPECT_EQ(board->PushPath(c.box, c.target, text), -1);
        EXPECT_EQ(text, "");
        ExpectUntouched(*board, before);
    }
}

TEST(PushPlanning, MapsWhereTheBoxCanGo) {
    // o marks every cell the box can be brought to besides its own; "none" levels expect no map.
    struct Case {
        const char* name;
        const char* level;
        bool none;
    };
    const Case cases[] = {
        {"along a corridor, never into the side branch",
         " # # # # # # # #\n"
         "# # # # - # # # #\n"
         " # @ $ o o o # #\n"
         "# # # # # # # # #\n",
         false},
        {"round a pillar, but not into the pocket the person stands in",
         " # # # # # # # #\n"
         "# o o o o o # @ #\n"
         " # o o $ o o o #\n"
         "# o o # o o # # #\n"
         " # o o o o o # #\n"
         "# # # # # # # # #\n",
         false},
        {"box in a corner: every axis has a wall on one side",
         " # # # # # #\n"
         "# $ - - - - #\n"
         " # - @ - - #\n"
         "# # # # # # #\n",
         true},
        {"the person cannot reach any push position",
         " # # # # # # #\n"
         "# - - $ - - - #\n"
         " # # # # # # #\n"
         "# - @ - # # # #\n"
         " # # # # # # #\n",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto board = LevelFromText(c.level);
        ASSERT_TRUE(board);
        const std::int32_t box = BoxesOf(*board).front();
        const auto before = board->cells;
        const CellMap map = board->PushReachMap(box);
        ExpectUntouched(*board, before);
        EXPECT_EQ(board->PushCount(box, -1) == 0, c.none);
        ExpectUntouched(*board, before);
        if (c.none) {
            EXPECT_TRUE(map.empty());
            continue;
        }
        CellMap expected(static_cast<std::size_t>(board->Size()), 0);
        expected[box] = 1;
        for (std::int32_t cell : CellsMarked(c.level, 'o')) expected[cell] = 1;
        EXPECT_EQ(map, expected);
    }
}

TEST(PushPlanning, ChoosesTheCheapestBoxForATarget) {
    // Boxes are listed by cell index; counts and the best box refer to that order (-1: no best box).
    struct Case {
        const char* name;
        const char* level;
        std::vector<std::int32_t> counts;  // empty: no box reaches x, so there is no map
        int best;
    };
    const Case cases[] = {
        {"a tie goes to the higher cell; a box already on a target is counted but never chosen",
         " # # # # # # # # # #\n"
         "# - - - - - - - - - #\n"
         " # - - $ - x - $ - #\n"
         "# - - - - * - - - - #\n"
         " # - - - - @ - - - #\n"
         "# # # # # # # # # # #\n",
         {2, 2, 1}, 1},
        {"only a box on a target can get there",
         " # # # # # # # #\n"
         "# $ - - - - - - #\n"
         " # - - * - x - #\n"
         "# - - - - @ - - #\n"
         "# # # # # # # # #\n",
         {0, 2}, -1},
        {"no box can get there",
         " # # # # # # # #\n"
         "# $ - - - - - $ #\n"
         " # - - - x - - #\n"
         "# - - - - @ - - #\n"
         "# # # # # # # # #\n",
         {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto board = LevelFromText(c.level);
        ASSERT_TRUE(board);
        const std::vector<std::int32_t> boxes = BoxesOf(*board);
        const auto before = board->cells;
        std::int32_t bestBox = 777;
        const CellMap map = board->BoxesReaching(CellMarked(c.level, 'x'), bestBox);
        ExpectUntouched(*board, before);
        if (c.counts.empty()) {
            EXPECT_TRUE(map.empty());
            EXPECT_EQ(bestBox, 777);
            continue;
        }
        ASSERT_EQ(boxes.size(), c.counts.size());
        CellMap expected(static_cast<std::size_t>(board->Size()), 0);
        for (std::size_t i = 0; i < boxes.size(); ++i) expected[boxes[i]] = c.counts[i];
        EXPECT_EQ(map, expected);
        EXPECT_EQ(bestBox, c.best < 0 ? -1 : boxes[c.best]);
    }
}

TEST(PushPlanning, BoxesReachingNeedsAnOpenTarget) {
    const char* const level =
        " # # # # # # #\n"
        "# - $ - $ - - #\n"
        " # - - @ - - #\n"
        "# # # # # # # #\n";
    const auto board = LevelFromText(level);
    ASSERT_TRUE(board);
    const auto before = board->cells;
    for (std::int32_t target : {BoxesOf(*board)[1], -1, board->Size()}) {
        SCOPED_TRACE(target);
        std::int32_t bestBox = 777;
        EXPECT_TRUE(board->BoxesReaching(target, bestBox).empty());
        EXPECT_EQ(bestBox, 777);
        ExpectUntouched(*board, before);
    }
}

// Every state's level and steps must be those of the pair search: a state beside the box's own cell that
// the person can reach before any push, on an open axis, is a starting state; every other state is the
// situation right after a push.
void ExpectCostTable(PushPlanner& planner, const Board& board, std::int32_t box, const PairSearch& reference) {
    const std::vector<std::uint32_t> table = planner.CostTable(board, box);
    const std::int32_t size = board.Size();
    ASSERT_EQ(table.size(), static_cast<std::size_t>(size) * 6);
    auto open = [&](std::int32_t cell) { return cell != box && (board.cells[cell] & BlockMask) == 0; };
    for (int side = 0; side < 6; ++side) {
        const auto opposite = Opposite(static_cast<Direction>(side));
        const bool axisOpen = open(board.Neighbour(box, side)) && open(board.Neighbour(box, opposite));
        for (std::int32_t cell = 0; cell < size; ++cell) {
            SCOPED_TRACE(::testing::Message() << "side " << side << " cell " << cell);
            const std::uint32_t entry = table[side * size + cell];
            auto [pushes, steps] = reference.afterPush[side * size + cell];
            if (cell == box && axisOpen && reference.stepsBeside[side] != Unreached) {
                pushes = 0;
                steps = reference.stepsBeside[side];
            }
            if (pushes == Unreached) {
                EXPECT_EQ(entry, 0u);
            } else {
                EXPECT_EQ(static_cast<int>(entry & 0xFFFF), pushes + 1);
                EXPECT_EQ(static_cast<int>(entry >> 16), steps);
            }
        }
    }
}

// How many plans were made, and how many came back -1 although the count was positive.
struct PlanTally {
    int made = 0;
    int walkFailed = 0;
};

// Checks every cost table, count, map and plan of a board against the pair search.
void CheckAgainstPairSearch(PushPlanner& planner, const Board& board, PlanTally& tally) {
    const auto before = board.cells;
    const std::vector<std::int32_t> boxes = BoxesOf(board);
    std::vector<PairSearch> searches;
    for (std::int32_t box : boxes) searches.emplace_back(board, box);

    for (std::size_t k = 0; k < boxes.size(); ++k) {
        const std::int32_t box = boxes[k];
        SCOPED_TRACE(::testing::Message() << "box " << box);
        ExpectCostTable(planner, board, box, searches[k]);
        bool anyPush = false;
        CellMap expectedMap(static_cast<std::size_t>(board.Size()), 0);
        for (std::int32_t cell = 0; cell < board.Size(); ++cell) {
            if (searches[k].fewestPushes[cell] == Unreached) continue;
            expectedMap[cell] = 1;
            anyPush = anyPush || searches[k].fewestPushes[cell] > 0;
        }
        const CellMap map = planner.ReachMap(board, box);
        if (anyPush)
            EXPECT_EQ(map, expectedMap);
        else
            EXPECT_TRUE(map.empty());

        for (std::int32_t target = 0; target < board.Size(); ++target) {
            if ((board.cells[target] & BlockMask) != 0) continue;
            SCOPED_TRACE(::testing::Message() << "target " << target);
            const int best = searches[k].fewestPushes[target];
            const std::int32_t expected = best == Unreached ? -1 : best;
            ASSERT_EQ(planner.Count(board, box, target), expected);
            std::string text;
            const std::int32_t planned = planner.Path(board, box, target, text);
            if (expected > 0 && planned == -1) {
                ++tally.walkFailed;
                continue;
            }
            ASSERT_EQ(planned, expected);
            if (planned > 0) {
                ++tally.made;
                EXPECT_EQ(ReplayPlan(board, box, target, text), planned) << text;
                std::string pushLetters;
                for (char c : text)
                    if (c < 'a') pushLetters += c;
                EXPECT_EQ(pushLetters, ExpectedPushLetters(board, searches[k], target, planned)) << text;
            }
        }
    }

    for (std::int32_t target = 0; target < board.Size(); ++target) {
        if ((board.cells[target] & BlockMask) != 0) continue;
        SCOPED_TRACE(::testing::Message() << "boxes reaching " << target);
        CellMap expected(static_cast<std::size_t>(board.Size()), 0);
        std::int32_t expectedBest = -1;
        int fewest = Unreached;
        bool any = false;
        for (std::size_t k = 0; k < boxes.size(); ++k) {
            const int n = searches[k].fewestPushes[target];
            if (n == Unreached || n == 0) continue;
            expected[boxes[k]] = n;
            any = true;
            if ((board.cells[boxes[k]] & TargetBit) == 0 && n <= fewest) {
                fewest = n;
                expectedBest = boxes[k];
            }
        }
        std::int32_t bestBox = 777;
        const CellMap map = planner.BoxesReaching(board, target, bestBox);
        if (!any) {
            EXPECT_TRUE(map.empty());
            EXPECT_EQ(bestBox, 777);
        } else {
            EXPECT_EQ(map, expected);
            EXPECT_EQ(bestBox, expectedBest);
        }
    }
    ExpectUntouched(board, before);
}

TEST(PushPlanning, AgreesWithAPairSearchOnRandomBoards) {
    for (PlannerForm form : {PlannerForm::Plain, PlannerForm::Fast}) {
        SCOPED_TRACE(form == PlannerForm::Plain ? "plain" : "fast");
        PushPlanner planner(form);
        std::mt19937 rng(20240611);
        PlanTally tally;
        for (int round = 0; round < 120; ++round) {
            SCOPED_TRACE(::testing::Message() << "board " << round);
            const auto board =
                RandomBoard(rng, 3 + round % 5, 3 + round / 7 % 5, round % 3 * 10, 1 + round % 3);
            CheckAgainstPairSearch(planner, *board, tally);
            if (::testing::Test::HasFatalFailure()) return;
        }
        // A plan fails only where a chosen side is cut off by the box itself, which random rooms rarely
        // produce; most positive counts must come with a plan.
        EXPECT_GT(tally.made, 20 * tally.walkFailed);
    }
}

// Everything the planner answers about a board, one line per question: each box's reach map, the plan
// to every stride-th cell it can reach, and the boxes reaching every stride-th open cell.
std::vector<std::string> EveryAnswer(PushPlanner& planner, const Board& board, int stride) {
    std::vector<std::string> answers;
    auto mapText = [](const CellMap& map) {
        std::string text;
        for (std::int32_t v : map) text += std::to_string(v) + ",";
        return text;
    };
    for (std::int32_t box : BoxesOf(board)) {
        const CellMap reach = planner.ReachMap(board, box);
        answers.push_back("reach " + std::to_string(box) + ": " + mapText(reach));
        int seen = 0;
        for (std::int32_t target = 0; target < static_cast<std::int32_t>(reach.size()); ++target) {
            if (!reach[target] || seen++ % stride != 0) continue;
            std::string text;
            const std::int32_t n = planner.Path(board, box, target, text);
            answers.push_back("path " + std::to_string(box) + " to " + std::to_string(target) + ": " +
                              std::to_string(n) + " " + text + " count " +
                              std::to_string(planner.Count(board, box, target)));
        }
    }
    int seen = 0;
    for (std::int32_t target = 0; target < board.Size(); ++target) {
        if ((board.cells[target] & BlockMask) != 0 || seen++ % stride != 0) continue;
        std::int32_t bestBox = 777;
        const CellMap map = planner.BoxesReaching(board, target, bestBox);
        answers.push_back("boxes to " + std::to_string(target) + ": best " + std::to_string(bestBox) + " " +
                          mapText(map));
    }
    return answers;
}

// Random rooms: small ones with many walls, and a few larger open ones where walks mostly go round the box.
std::vector<std::unique_ptr<Board>> MixedBoards() {
    std::mt19937 rng(77);
    std::vector<std::unique_ptr<Board>> boards;
    for (int round = 0; round < 60; ++round)
        boards.push_back(
            RandomBoard(rng, 4 + round % 5, 4 + round / 5 % 5, 10 + round % 4 * 10, 1 + round % 4));
    for (int round = 0; round < 4; ++round) boards.push_back(RandomBoard(rng, 14, 12, round * 4, 6));
    return boards;
}

TEST(PushPlanning, BothFormsGiveTheSameAnswers) {
    const auto boards = MixedBoards();
    for (std::size_t i = 0; i < boards.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "board " << i);
        const int stride = boards[i]->Size() > 100 ? 7 : 1;
        PushPlanner plain(PlannerForm::Plain);
        PushPlanner fast(PlannerForm::Fast);
        EXPECT_EQ(EveryAnswer(fast, *boards[i], stride), EveryAnswer(plain, *boards[i], stride));
    }
}

TEST(PushPlanning, AGrowingQueueGivesTheSameAnswers) {
    const auto boards = MixedBoards();
    for (std::size_t i = 0; i < boards.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "board " << i);
        const int stride = boards[i]->Size() > 100 ? 7 : 1;
        PushPlanner usual;
        PushPlanner growing;
        growing.SetInitialQueueLength(1);
        EXPECT_EQ(EveryAnswer(growing, *boards[i], stride), EveryAnswer(usual, *boards[i], stride));
    }
}

TEST(PushPlanning, BothFormsGiveTheSameAnswersOnPublicLevels) {
    const std::string path = std::string(ZELVORIN_PUBLIC_LEVELS_DIR) + "/dwshex.txt";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "public levels not present";
    Collection collection;
    collection.Load(path);
    int levels = 0;
    for (std::int32_t n = 1; n < collection.SlotCount(); ++n) {
        if (!collection.IsLevel(n)) continue;
        SCOPED_TRACE(::testing::Message() << "level " << n);
        const auto board = collection.CopyLevel(n);
        ++levels;
        PushPlanner plain(PlannerForm::Plain);
        PushPlanner fast(PlannerForm::Fast);
        EXPECT_EQ(EveryAnswer(fast, *board, 5), EveryAnswer(plain, *board, 5));
    }
    EXPECT_GT(levels, 0);
}

}  // namespace
