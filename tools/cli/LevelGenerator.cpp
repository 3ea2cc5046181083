// Level generation by carving a room and pulling boxes backwards from the solved position.
#include "cli/LevelGenerator.h"

#include <algorithm>
#include <map>
#include <vector>

#include "cli/MoveReplay.h"
#include "cli/PullSearch.h"

namespace {

// Uniform over 0 to count minus 1 inclusive, so count must be at least 1; callers pass either a
// non-empty size or the six directions.
int Pick(std::mt19937& random, int count) {
    return std::uniform_int_distribution<int>(0, count - 1)(random);
}

// True with probability p; with 0.25 below, one carving round in four opens a whole ring of six
// cells instead of a single neighbour.
bool Chance(std::mt19937& random, double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; }

// Cells the person reaches from start, stepping over neither walls nor boxes.
std::vector<std::int32_t> Area(const Board& board, std::int32_t start) {
    std::vector<std::uint8_t> seen(static_cast<std::size_t>(board.Size()), 0);
    std::vector<std::int32_t> cells{start};
    seen[static_cast<std::size_t>(start)] = 1;
    // Breadth-first: cells grows while k walks it, so each newly seen cell is expanded once. The
    // start is included even when it holds a wall or a box.
    for (std::size_t k = 0; k < cells.size(); ++k)
        for (int d = 0; d < 6; ++d) {
            const std::int32_t n = board.Neighbour(cells[k], d);
            // Blocked cells are neither entered nor counted, so the result is the area the person
            // can walk. Both the split check and the pull enumeration rely on this.
            if (seen[static_cast<std::size_t>(n)] || (board.cells[static_cast<std::size_t>(n)] & BlockMask)) continue;
            seen[static_cast<std::size_t>(n)] = 1;
            cells.push_back(n);
        }
    return cells;
}

template <typename T>
const T& PickFrom(std::mt19937& random, const std::vector<T>& items) {
    return items[static_cast<std::size_t>(Pick(random, static_cast<int>(items.size())))];
}

// Turns floor cell at into wall when the rest of the room stays in one piece.
bool RaiseWall(Board& board, std::vector<std::int32_t>& floor, std::int32_t at) {
    auto& cell = board.cells[static_cast<std::size_t>(at)];
    const auto place = std::find(floor.begin(), floor.end(), at);
    // Below three floor cells no wall is raised, which also leaves a third cell to measure from.
    if (place == floor.end() || floor.size() < 3) return false;
    cell = WallCode;
    // Any floor cell other than at can start the measurement. When at is the front, the back is
    // used; it differs from at because the floor has at least three cells.
    const std::int32_t other = floor.front() != at ? floor.front() : floor.back();
    // The area reached after raising must hold every floor cell but at. For example, 20 floor
    // cells need 19 reached; reaching only 18 means the new wall cut the room, so the cell goes
    // back to floor.
    if (Area(board, other).size() + 1 != floor.size()) {
        cell = 0x00;
        return false;
    }
    floor.erase(place);
    return true;
}

std::vector<std::int32_t> PickTargets(const Board& board, std::vector<std::int32_t> floor, const GeneratorOptions& options,
                                      std::mt19937& random) {
    if (options.targets == TargetLayout::Scattered) {
        std::shuffle(floor.begin(), floor.end(), random);
        // The caller has already required at least 2*boxes+2 floor cells, so this only shortens
        // the shuffled copy.
        floor.resize(static_cast<std::size_t>(options.boxes));
        return floor;
    }
    // A store room: the cluster grows from one cell by a random floor neighbour of any member.
    std::vector<std::int32_t> cluster{PickFrom(random, floor)};
    // Each try takes a random member and a random direction, and skips cells off the floor or
    // already taken. After 100000 tries the cluster may still be short, and the caller rejects it
    // by size.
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
    // The two extra columns and rows form the outside ring; for example, 12 by 10 gives a 14 by 12
    // array.
    board->width = options.columns + 2;
    board->height = options.rows + 2;
    const std::int32_t w = board->width;
    const std::int32_t h = board->height;
    // A null return here drops the half-built board.
    if (options.columns < 3 || options.rows < 3 || options.boxes < 1 || options.floorCells < 1) return nullptr;
    board->cells.assign(static_cast<std::size_t>(w * h), OutsideCode);
    auto cell = [&board](std::int32_t i) -> std::uint8_t& { return board->cells[static_cast<std::size_t>(i)]; };
    // Floor keeps one cell away from the ring so that walls fit around it.
    auto carvable = [w, h](std::int32_t i) {
        const std::int32_t r = i / w;
        const std::int32_t c = i % w;
        // Floor is limited to rows and columns 2 through size minus 3, so every floor neighbour
        // lies in the band the wall pass below writes. For example, h = 12 allows rows 2 to 9.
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
    // Each round grows from a random floor cell. carve ignores repeats and out-of-range cells, so
    // rounds can add nothing; the guard ends them, and floor may finish below floorCells.
    for (int guard = 0; static_cast<int>(floor.size()) < options.floorCells && guard < 100000; ++guard) {
        const std::int32_t from = PickFrom(random, floor);
        if (Chance(random, 0.25)) {
            for (int d = 0; d < 6; ++d) carve(board->Neighbour(from, d));
        } else {
            carve(board->Neighbour(from, Pick(random, 6)));
        }
    }

    for (std::int32_t r = 1; r < h - 1; ++r)
        for (std::int32_t c = 1; c < w - 1; ++c) {
            const std::int32_t i = r * w + c;
            bool nearFloor = false;
            for (int d = 0; d < 6; ++d) nearFloor = nearFloor || isFloor[static_cast<std::size_t>(board->Neighbour(i, d))];
            // Non-floor cells touching floor become wall, which encloses the room; the outermost
            // ring keeps OutsideCode.
            cell(i) = isFloor[static_cast<std::size_t>(i)] ? 0x00 : (nearFloor ? WallCode : 0x00);
        }

    // A wall piece starts where all six neighbours are floor and runs straight on for a few cells.
    for (int k = 0; k < options.pillars; ++k) {
        std::int32_t at = PickFrom(random, floor);
        bool open = true;
        // Only a cell with floor on all six sides can start a piece.
        for (int d = 0; d < 6; ++d) open = open && cell(board->Neighbour(at, d)) == 0x00;
        if (!open || !RaiseWall(*board, floor, at)) continue;
        const int d = Pick(random, 6);
        // The length runs from 1 to pillarLength inclusive; with pillarLength 1 or less, each
        // piece is a single cell.
        const int length = 1 + Pick(random, std::max(1, options.pillarLength));
        for (int n = 1; n < length; ++n) {
            at = board->Neighbour(at, d);
            // The piece ends at the first cell that is not floor or whose walling would split the
            // room.
            if (!RaiseWall(*board, floor, at)) break;
        }
    }
    // Room is needed beyond the targets: with 3 boxes, at least 8 floor cells must remain.
    if (static_cast<int>(floor.size()) < options.boxes * 2 + 2) return nullptr;

    const std::vector<std::int32_t> targets = PickTargets(*board, floor, options, random);
    // A clustered layout falls short of the box count when its growth gets stuck.
    if (static_cast<int>(targets.size()) != options.boxes) return nullptr;
    // Each target starts with its box on it, giving the solved position the pulls work back from.
    for (std::int32_t t : targets) cell(t) = BoxBit | TargetBit;
    std::vector<std::int32_t> free;
    // This cannot come out empty: floor holds at least boxes+2 cells more than the targets.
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

    // Pulling: the person stands on p with a box on its neighbour in direction d and steps back against d,
    // drawing the box onto p. Pulling the same box again is preferred so that boxes travel.
    std::int32_t lastBox = -1;
    // Each round lists every pull open from the person's reachable area and makes one; the loop
    // ends early when no box can be pulled.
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
                // A pull needs a box in direction d and an unblocked cell behind the person for
                // the step back.
                if (!(cell(box) & BoxBit) || (cell(back) & BlockMask)) continue;
                pulls.push_back({p, box, back});
                if (box == lastBox) sameBox.push_back({p, box, back});
            }
        if (pulls.empty()) break;
        // When a pull of the last moved box exists, it is taken 70% of the time.
        const auto& choices = !sameBox.empty() && Chance(random, 0.7) ? sameBox : pulls;
        const Pull pull = PickFrom(random, choices);
        cell(pull.box) &= static_cast<std::uint8_t>(~BoxBit);
        cell(pull.stand) |= BoxBit;
        board->personCell = pull.back;
        // The pulled box now stands where the person stood, and the next round compares against
        // that cell.
        lastBox = pull.stand;
    }
    board->CountOpenTargets();
    return board;
}

namespace {

// The share of the pushes that move the most pushed box; boxes are followed as they travel.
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
        // An unknown letter or a push with no box gives 1.0, the highest share, so such a solution
        // is passed over whenever maxShare is below 1.
        if (d < 0) return 1.0;
        const std::int32_t next = start.Neighbour(person, d);
        // Upper-case letters are pushes; lower-case ones only move the person.
        if (c >= 'A' && c <= 'Z') {
            const auto box = boxAt.find(next);
            if (box == boxAt.end()) return 1.0;
            // The number is copied before erase invalidates the iterator, then re-keyed at the
            // cell beyond, where the push leaves the box.
            const int number = box->second;
            boxAt.erase(box);
            boxAt[start.Neighbour(next, d)] = number;
            ++pushed[static_cast<std::size_t>(number)];
            ++pushes;
        }
        person = next;
    }
    if (pushes == 0) return 1.0;
    // For example, 10 pushes of which one box took 6 gives 0.6.
    return static_cast<double>(*std::max_element(pushed.begin(), pushed.end())) / pushes;
}

}  // namespace

bool PickHardLevel(const PullSearch& search, int samples, double maxShare, std::mt19937& random, HardLevel& picked) {
    bool found = false;
    // The deepest layer may be cut short, so its neighbours above are worth a look as well.
    for (std::int32_t depth = search.Depth(); depth > 0 && depth + 3 > search.Depth(); --depth) {
        std::vector<std::uint32_t> states = search.Layer(depth);
        std::shuffle(states.begin(), states.end(), random);
        // samples caps each layer, not the total.
        if (static_cast<int>(states.size()) > samples) states.resize(static_cast<std::size_t>(samples));
        for (std::uint32_t s : states) {
            HardLevel candidate{search.Position(s), search.Solution(s), {}, 0};
            if (candidate.solution.empty()) continue;
            Board play = candidate.level;
            // The replay runs on a copy, so candidate.level keeps the start position; only a
            // legal, solving replay counts.
            const ReplayReport report = ReplayMoves(play, candidate.solution);
            if (!report.legal || !report.solved) continue;
            candidate.counts = report.counts;
            candidate.busiestBoxShare = BusiestBoxShare(candidate.level, candidate.solution);
            if (candidate.busiestBoxShare > maxShare) continue;
            // Most pushes wins and equal pushes fall back to most box changes. The first
            // qualifying candidate is always taken.
            const bool better = !found || candidate.counts.pushes > picked.counts.pushes ||
                                (candidate.counts.pushes == picked.counts.pushes &&
                                 candidate.counts.change > picked.counts.change);
            if (better) {
                picked = std::move(candidate);
                found = true;
            }
        }
        // A pick from a deeper layer beats any shallower one, so the loop stops at the first layer
        // that yields a qualifier.
        if (found) break;
    }
    return found;
}
