// Level generation by carving a room and pulling boxes backwards from the solved position.
#include "generator/LevelGenerator.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <vector>

#include "board/MoveLetters.h"
#include "generator/PullSearch.h"

// Scales a 32-bit draw onto 0..count-1 by multiplying and keeping the high 32 bits, without a
// modulo; for example count 6 and draw 0x80000000 give (2^31 · 6) >> 32 = 3. A count of 0 or 1
// gives 0 without drawing, so it takes nothing from the generator.
int RandomBelow(std::mt19937& random, int count) {
    if (count <= 1) return 0;
    return static_cast<int>((static_cast<std::uint64_t>(random()) * static_cast<std::uint64_t>(count)) >> 32);
}

namespace {

int Pick(std::mt19937& random, int count) { return RandomBelow(random, count); }

// p in hundredths.
bool Chance(std::mt19937& random, int percent) { return RandomBelow(random, 100) < percent; }

template <typename T>
void Shuffle(std::vector<T>& items, std::mt19937& random) {
    // Swaps each slot from the end with a slot drawn below it, using RandomBelow, so the order
    // depends only on the generator's draws.
    for (std::size_t i = items.size(); i > 1; --i)
        std::swap(items[i - 1], items[static_cast<std::size_t>(RandomBelow(random, static_cast<int>(i)))]);
}

// Cells the person reaches from start, stepping over neither walls nor boxes.
std::vector<std::int32_t> Area(const Board& board, std::int32_t start) {
    // Breadth-first search: the cells vector is the queue as well as the result, and k walks it
    // while it grows. The start is always included, even when it holds a block.
    std::vector<std::uint8_t> seen(static_cast<std::size_t>(board.Size()), 0);
    std::vector<std::int32_t> cells{start};
    seen[static_cast<std::size_t>(start)] = 1;
    for (std::size_t k = 0; k < cells.size(); ++k)
        for (int d = 0; d < 6; ++d) {
            const std::int32_t n = board.Neighbour(cells[k], d);
            if (seen[static_cast<std::size_t>(n)] || (board.cells[static_cast<std::size_t>(n)] & BlockMask)) continue;
            seen[static_cast<std::size_t>(n)] = 1;
            cells.push_back(n);
        }
    return cells;
}

template <typename T>
const T& PickFrom(std::mt19937& random, const std::vector<T>& items) {
    // Items must not be empty, since a count of zero still yields index 0.
    return items[static_cast<std::size_t>(Pick(random, static_cast<int>(items.size())))];
}

// Turns floor cell at into wall when the rest of the room stays in one piece.
bool RaiseWall(Board& board, std::vector<std::int32_t>& floor, std::int32_t at) {
    auto& cell = board.cells[static_cast<std::size_t>(at)];
    const auto place = std::find(floor.begin(), floor.end(), at);
    // Needs at least three floor cells, so that two stay connected after raising one.
    if (place == floor.end() || floor.size() < 3) return false;
    // The wall is set first so that Area cannot step through it. The room stays whole when Area,
    // started from another floor cell, still reaches all but this one cell. For example, with 10
    // floor cells it must reach 9; otherwise the wall would split the room, and the cell goes back
    // to plain floor.
    cell = WallCode;
    const std::int32_t other = floor.front() != at ? floor.front() : floor.back();
    if (Area(board, other).size() + 1 != floor.size()) {
        cell = 0x00;
        return false;
    }
    floor.erase(place);
    return true;
}

std::vector<std::int32_t> PickTargets(const Board& board, std::vector<std::int32_t> floor, const GeneratorOptions& options,
                                      std::mt19937& random) {
    // The floor comes in by value, so shuffling and cutting it leaves the caller's list alone; the
    // caller has already made sure it holds at least twice as many cells as there are boxes.
    if (options.targets == TargetLayout::Scattered) {
        Shuffle(floor, random);
        floor.resize(static_cast<std::size_t>(options.boxes));
        return floor;
    }
    // A store room: the cluster grows from one cell by a random floor neighbour of any member.
    std::vector<std::int32_t> cluster{PickFrom(random, floor)};
    // The guard bounds the attempts when no free neighbour is left; the cluster can then be short,
    // and the caller rejects any result whose size differs from the box count.
    for (int guard = 0; static_cast<int>(cluster.size()) < options.boxes && guard < 100000; ++guard) {
        const std::int32_t n = board.Neighbour(PickFrom(random, cluster), Pick(random, 6));
        if (std::find(floor.begin(), floor.end(), n) == floor.end()) continue;
        if (std::find(cluster.begin(), cluster.end(), n) != cluster.end()) continue;
        cluster.push_back(n);
    }
    return cluster;
}

}  // namespace

std::unique_ptr<Board> GenerateRoom(const GeneratorOptions& options, std::mt19937& random) {
    auto board = std::make_unique<Board>();
    board->width = options.columns + 2;
    board->height = options.rows + 2;
    const std::int32_t w = board->width;
    const std::int32_t h = board->height;
    // The width and height are set before this check, but the board is dropped anyway when a room
    // is smaller than 3 by 3 or has no boxes or floor.
    if (options.columns < 3 || options.rows < 3 || options.boxes < 1 || options.floorCells < 1) return nullptr;
    board->cells.assign(static_cast<std::size_t>(w * h), OutsideCode);
    auto cell = [&board](std::int32_t i) -> std::uint8_t& { return board->cells[static_cast<std::size_t>(i)]; };
    // Floor keeps one cell away from the ring so that walls fit around it.
    auto carvable = [w, h](std::int32_t i) {
        const std::int32_t r = i / w;
        const std::int32_t c = i % w;
        return r >= 2 && r < h - 2 && c >= 2 && c < w - 2;
    };

    std::vector<std::int32_t> floor;
    std::vector<std::uint8_t> isFloor(static_cast<std::size_t>(w * h), 0);
    auto carve = [&](std::int32_t i) {
        if (!carvable(i) || isFloor[static_cast<std::size_t>(i)]) return;
        isFloor[static_cast<std::size_t>(i)] = 1;
        floor.push_back(i);
    };
    carve((h / 2) * w + w / 2);
    // Carving grows from random floor cells: a quarter of the steps open all six neighbours and
    // the rest open one. The guard ends the loop when the carvable area cannot hold floorCells, so
    // the floor may end up smaller.
    for (int guard = 0; static_cast<int>(floor.size()) < options.floorCells && guard < 100000; ++guard) {
        const std::int32_t from = PickFrom(random, floor);
        if (Chance(random, 25)) {
            for (int d = 0; d < 6; ++d) carve(board->Neighbour(from, d));
        } else {
            carve(board->Neighbour(from, Pick(random, 6)));
        }
    }

    // Rows and columns 0 and size-1 stay OutsideCode. Inside them, carved cells become plain floor
    // and any non-floor cell next to floor becomes wall.
    for (std::int32_t r = 1; r < h - 1; ++r)
        for (std::int32_t c = 1; c < w - 1; ++c) {
            const std::int32_t i = r * w + c;
            bool nearFloor = false;
            for (int d = 0; d < 6; ++d) nearFloor = nearFloor || isFloor[static_cast<std::size_t>(board->Neighbour(i, d))];
            cell(i) = isFloor[static_cast<std::size_t>(i)] ? 0x00 : (nearFloor ? WallCode : 0x00);
        }

    // A wall piece starts where all six neighbours are floor and runs straight on for a few cells.
    for (int k = 0; k < options.pillars; ++k) {
        std::int32_t at = PickFrom(random, floor);
        bool open = true;
        for (int d = 0; d < 6; ++d) open = open && cell(board->Neighbour(at, d)) == 0x00;
        if (!open || !RaiseWall(*board, floor, at)) continue;
        const int d = Pick(random, 6);
        // A piece spans 1 to pillarLength cells; with a pillarLength of 2, for example, it is 1 or
        // 2 cells long. Every cell after the first goes through RaiseWall, so the piece stops at
        // the first cell that is not floor or that would split the room.
        const int length = 1 + Pick(random, std::max(1, options.pillarLength));
        for (int n = 1; n < length; ++n) {
            at = board->Neighbour(at, d);
            if (!RaiseWall(*board, floor, at)) break;
        }
    }
    // At least 2 · boxes + 2 floor cells are needed (8 for 3 boxes), so that once the targets are
    // placed at least boxes + 2 free cells remain for the person.
    if (static_cast<int>(floor.size()) < options.boxes * 2 + 2) return nullptr;

    const std::vector<std::int32_t> targets = PickTargets(*board, floor, options, random);
    if (static_cast<int>(targets.size()) != options.boxes) return nullptr;
    // Each target gets its box: this is the solved position that the pulls then undo.
    for (std::int32_t t : targets) cell(t) = BoxBit | TargetBit;
    std::vector<std::int32_t> free;
    for (std::int32_t f : floor)
        if (cell(f) == 0x00) free.push_back(f);
    board->personCell = PickFrom(random, free);
    board->CountOpenTargets();
    return board;
}

std::unique_ptr<Board> GenerateLevel(const GeneratorOptions& options, std::mt19937& random) {
    auto board = GenerateRoom(options, random);
    if (!board) return nullptr;
    auto cell = [&board](std::int32_t i) -> std::uint8_t& { return board->cells[static_cast<std::size_t>(i)]; };

    // Steps from the nearest target over the floor, walls alone in the way: how far out a box has travelled.
    std::vector<std::int32_t> away(static_cast<std::size_t>(board->Size()), -1);
    std::vector<std::int32_t> pending;
    for (std::int32_t i = 0; i < board->Size(); ++i)
        if ((cell(i) & SolidMask) == 0 && (cell(i) & TargetBit)) {
            away[static_cast<std::size_t>(i)] = 0;
            pending.push_back(i);
        }
    for (std::size_t k = 0; k < pending.size(); ++k)
        for (int d = 0; d < 6; ++d) {
            const std::int32_t n = board->Neighbour(pending[k], d);
            if ((cell(n) & SolidMask) || away[static_cast<std::size_t>(n)] >= 0) continue;
            away[static_cast<std::size_t>(n)] = away[static_cast<std::size_t>(pending[k])] + 1;
            pending.push_back(n);
        }

    // Pulling: the person stands on p with a box on its neighbour in direction d and steps back against d,
    // drawing the box onto p. Pulling the same box again is preferred so that boxes travel, and with
    // outwardPercent, pulls that take a box farther out, so that it does not wander back.
    std::int32_t lastBox = -1;
    // The person's area is worked out again for every pull, because the last pull moved both a box
    // and the person. When no box can be pulled, the loop ends with fewer pulls.
    for (int k = 0; k < options.pulls; ++k) {
        struct Pull {
            std::int32_t stand, box, back;
        };
        std::vector<Pull> pulls;
        std::vector<Pull> sameBox;
        for (std::int32_t p : Area(*board, board->personCell))
            for (int d = 0; d < 6; ++d) {
                const std::int32_t box = board->Neighbour(p, d);
                const std::int32_t back = board->Neighbour(p, Opposite(static_cast<Direction>(d)));
                // A pull needs a box on the far side and a back cell free of walls and boxes for
                // the person to step onto.
                if (!(cell(box) & BoxBit) || (cell(back) & BlockMask)) continue;
                pulls.push_back({p, box, back});
                if (box == lastBox) sameBox.push_back({p, box, back});
            }
        if (pulls.empty()) break;
        if (options.outwardPercent > 0 && Chance(random, options.outwardPercent)) {
            // A pull counts as outward only when the person's cell is farther from the targets
            // than the box's cell, because the box ends on that cell. If no outward pull exists,
            // all pulls stay available.
            const auto inward = [&away](const Pull& pull) {
                return away[static_cast<std::size_t>(pull.stand)] <= away[static_cast<std::size_t>(pull.box)];
            };
            std::vector<Pull> outward = pulls;
            std::erase_if(outward, inward);
            std::erase_if(sameBox, inward);
            if (!outward.empty()) pulls = std::move(outward);
        }
        // When the last box can be pulled again, it is chosen with 70 percent odds.
        const auto& choices = !sameBox.empty() && Chance(random, 70) ? sameBox : pulls;
        const Pull pull = PickFrom(random, choices);
        cell(pull.box) &= static_cast<std::uint8_t>(~BoxBit);
        cell(pull.stand) |= BoxBit;
        board->personCell = pull.back;
        // The box now sits on the cell the person stood on, so that cell is what the next round
        // compares against.
        lastBox = pull.stand;
    }
    board->CountOpenTargets();
    return board;
}

// Replays the moves, tracking each box by a number given in cell order, and returns the share of
// pushes made on the most-pushed box. For example, 4 pushes on one box and 2 on another give 4/6 ≈
// 0.67. A letter with no direction, a push with no box, or no pushes at all give 1.0, the worst
// share, so callers that cap the share reject such moves.
double BusiestBoxShare(const Board& start, const std::string& moves) {
    std::map<std::int32_t, int> boxAt;  // cell -> box number
    for (std::int32_t i = 0; i < start.Size(); ++i)
        if ((start.cells[static_cast<std::size_t>(i)] & SolidMask) == 0 && (start.cells[static_cast<std::size_t>(i)] & BoxBit))
            boxAt[i] = static_cast<int>(boxAt.size());
    std::vector<int> pushed(boxAt.size(), 0);
    int pushes = 0;
    std::int32_t person = start.personCell;
    for (char c : moves) {
        const int d = LetterDirection(c);
        if (d < 0) return 1.0;
        const std::int32_t next = start.Neighbour(person, d);
        // Capital letters are pushes; the box moves one cell further in the same direction. Walls
        // are not checked here, because callers replay the moves with MoveEngine first.
        if (c >= 'A' && c <= 'Z') {
            const auto box = boxAt.find(next);
            if (box == boxAt.end()) return 1.0;
            const int number = box->second;
            boxAt.erase(box);
            boxAt[start.Neighbour(next, d)] = number;
            ++pushed[static_cast<std::size_t>(number)];
            ++pushes;
        }
        person = next;
    }
    if (pushes == 0) return 1.0;
    return static_cast<double>(*std::max_element(pushed.begin(), pushed.end())) / pushes;
}

bool PickHardLevel(const PullSearch& search, int samples, double maxShare, std::mt19937& random, HardLevel& picked,
                   std::int32_t from) {
    bool found = false;
    // A start outside 1..Depth falls back to the deepest layer. Up to three layers are tried, top,
    // top-1 and top-2, and the first layer that yields a candidate ends the search.
    const std::int32_t top = from < 0 || from > search.Depth() ? search.Depth() : from;
    // The deepest layer may be cut short, so its neighbours above are worth a look as well.
    for (std::int32_t depth = top; depth > 0 && depth + 3 > top; --depth) {
        std::vector<std::uint32_t> states = search.Layer(depth);
        Shuffle(states, random);
        // Only up to samples states of a layer are drawn, at random.
        if (static_cast<int>(states.size()) > samples) states.resize(static_cast<std::size_t>(samples));
        for (std::uint32_t s : states) {
            HardLevel candidate{search.Position(s), search.Solution(s), {}, 0};
            if (candidate.solution.empty()) continue;
            Board play = candidate.level;
            MoveEngine engine(play);
            bool legal = true;
            for (char c : candidate.solution) legal = legal && engine.Step(c) != 0;
            // A candidate must replay legally, solve the level, and not lean on one box more than
            // maxShare.
            if (!legal || play.openTargets != 0) continue;
            candidate.counts = engine.Counts();
            candidate.busiestBoxShare = BusiestBoxShare(candidate.level, candidate.solution);
            if (candidate.busiestBoxShare > maxShare) continue;
            // The best candidate has the most pushes; ties go to the one with more box changes.
            const bool better = !found || candidate.counts.pushes > picked.counts.pushes ||
                                (candidate.counts.pushes == picked.counts.pushes &&
                                 candidate.counts.change > picked.counts.change);
            if (better) {
                picked = std::move(candidate);
                found = true;
            }
        }
        if (found) break;
    }
    return found;
}

bool DeepenRoom(const Board& room, std::size_t maxPositions, int samples, double maxShare, std::mt19937& random,
                HardLevel& picked, DeepenReport& report) {
    PullSearch search;
    const PullSearch::Outcome outcome = search.Run(room, maxPositions);
    // The report records whether the position limit cut the search short, together with the states
    // stored and the depth reached. No level is picked when the room is unsuitable.
    report = {outcome == PullSearch::Outcome::StateLimit, search.StateCount(), search.Depth()};
    return outcome != PullSearch::Outcome::Unsuitable && PickHardLevel(search, samples, maxShare, random, picked);
}

namespace {

struct RandomPlan {
    GeneratorOptions room;
    std::size_t maxPositions;
    int minPushes;     // a room whose hardest position needs fewer is passed over
    double depthShare; // the layer picked, as a share of the deepest reached
};

// Sizes set the carving area and the floor; difficulties the boxes, the walls inside, and how far back the
// picked position lies. The figures were tried on a few hundred seeds so that nearly every first room serves
// and the largest, fiercest step takes a few seconds.
RandomPlan PlanFor(const RandomRequest& request) {
    // Size 0..2 and step 0..3 index the tables. For a medium, hard request (1, 2), for example: 11
    // × 9 cells, 38 floor cells, 3 boxes, 5 pillars of up to 2 cells, at least 14 pushes, and the
    // deepest layer. Only the fiercest step gathers its targets into a store room.
    RandomPlan plan{};
    const int size = static_cast<int>(request.size);
    const int step = static_cast<int>(request.difficulty);
    static constexpr int Columns[] = {8, 11, 14};
    static constexpr int Rows[] = {7, 9, 11};
    static constexpr int Floor[] = {22, 38, 60};
    static constexpr int Boxes[3][4] = {{2, 2, 3, 3}, {2, 3, 3, 4}, {3, 3, 4, 5}};
    static constexpr std::size_t Positions[] = {100000, 300000, 500000};
    static constexpr int MinPushes[] = {3, 8, 12, 18};
    static constexpr double Share[] = {0.4, 0.7, 1.0, 1.0};
    plan.room.columns = Columns[size];
    plan.room.rows = Rows[size];
    plan.room.floorCells = Floor[size];
    plan.room.boxes = Boxes[size][step];
    plan.room.pillars = 1 + size * 2 + step;
    plan.room.pillarLength = 1 + (step + 1) / 2;
    plan.room.targets = step == 3 ? TargetLayout::Clustered : TargetLayout::Scattered;
    plan.maxPositions = Positions[size];
    plan.minPushes = MinPushes[step] + size * step;
    plan.depthShare = Share[step];
    return plan;
}

constexpr int RoomsTried = 4;

}  // namespace

RandomOutcome GenerateRandomLevel(const RandomRequest& request, const RandomControl& control, HardLevel& made) {
    const RandomPlan plan = PlanFor(request);
    // The mix is distinct for each pair of size and difficulty, because difficulty is below 4, so
    // one seed gives a different stream for every combination.
    const auto mix = static_cast<std::uint32_t>(1 + static_cast<int>(request.size) * 4 + static_cast<int>(request.difficulty));
    std::mt19937 random(request.seed ^ (mix * 0x9E3779B9u));
    // The stop flag is optional, so a missing flag never stops the run.
    const auto stopped = [&control] { return control.stop && control.stop->load(std::memory_order_relaxed); };
    bool haveFallback = false;
    HardLevel fallback;
    for (int room = 0; room < RoomsTried; ++room) {
        if (stopped()) return RandomOutcome::Stopped;
        const auto carved = GenerateRoom(plan.room, random);
        if (!carved) continue;
        PullOptions options;
        options.maxPositions = plan.maxPositions;
        options.memoryLimit = std::size_t{512} << 20;
        options.stop = control.stop;
        if (control.progress)
            options.progress = [&control, room, &plan](const PullProgress& p) {
                // Progress spreads over the four rooms: the room number plus the share of this
                // room's position limit, divided by four. For example, the second room half done
                // gives (1 + 0.5) / 4 = 0.375. The value is capped at 0.99, so it never reports a
                // finished run while the search is still going.
                const double inRoom = std::min(1.0, static_cast<double>(p.positions) / static_cast<double>(plan.maxPositions));
                control.progress({room + 1, p.positions, std::min(0.99, (room + inRoom) / RoomsTried)});
            };
        PullSearch search;
        const PullSearch::Outcome outcome = search.Run(*carved, options);
        if (outcome == PullSearch::Outcome::Stopped) return RandomOutcome::Stopped;
        if (outcome == PullSearch::Outcome::Unsuitable || search.Depth() < 1) continue;
        // Rounds the chosen share of the reached depth: a depth of 17 with a share of 0.4 gives
        // 7.3, so layer 7. The layer is never below 1.
        const auto depth = static_cast<std::int32_t>(search.Depth() * plan.depthShare + 0.5);
        HardLevel candidate;
        if (!PickHardLevel(search, 200, 0.6, random, candidate, std::max(1, depth))) continue;
        if (stopped()) return RandomOutcome::Stopped;
        // The first room whose level meets the push minimum is taken at once.
        if (candidate.counts.pushes >= plan.minPushes) {
            made = std::move(candidate);
            return RandomOutcome::Made;
        }
        // A room that falls short is kept in case no later one does better.
        if (!haveFallback || candidate.counts.pushes > fallback.counts.pushes) {
            fallback = std::move(candidate);
            haveFallback = true;
        }
    }
    // After all rooms, the fallback with the most pushes is returned as made, even though it is
    // short of the minimum; only when no room gave any level is the outcome Failed.
    if (!haveFallback) return RandomOutcome::Failed;
    made = std::move(fallback);
    return RandomOutcome::Made;
}

namespace {

constexpr const char* SizeNames[] = {"small", "medium", "large"};
constexpr const char* DifficultyNames[] = {"gentle", "fair", "hard", "fierce"};

// The place of text among names, or -1.
template <std::size_t N>
int IndexOf(const char* const (&names)[N], const std::string& text) {
    for (std::size_t i = 0; i < N; ++i) {
        // Only exact, case-sensitive matches count.
        if (text == names[i]) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

// The enum value indexes the names directly, so it must lie within the table.
const char* RandomSizeName(RandomSize size) { return SizeNames[static_cast<int>(size)]; }
const char* RandomDifficultyName(RandomDifficulty difficulty) { return DifficultyNames[static_cast<int>(difficulty)]; }

bool ParseRandomSize(const std::string& text, RandomSize& size) {
    const int i = IndexOf(SizeNames, text);
    // On unknown text the output is left untouched and false is returned.
    if (i >= 0) size = static_cast<RandomSize>(i);
    return i >= 0;
}

bool ParseRandomDifficulty(const std::string& text, RandomDifficulty& difficulty) {
    const int i = IndexOf(DifficultyNames, text);
    if (i >= 0) difficulty = static_cast<RandomDifficulty>(i);
    return i >= 0;
}

// A seed of 42, small and gentle, for example, gives "Random 42 (small, gentle)".
std::string RandomTitle(const RandomRequest& request) {
    return "Random " + std::to_string(request.seed) + " (" + RandomSizeName(request.size) + ", " +
           RandomDifficultyName(request.difficulty) + ")";
}
