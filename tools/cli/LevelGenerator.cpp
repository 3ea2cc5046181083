// Level generation by carving a room and pulling boxes backwards from the solved position.
#include "cli/LevelGenerator.h"

#include <algorithm>
#include <vector>

#include "board/Board.h"

namespace {

int Pick(std::mt19937& random, int count) {
    return std::uniform_int_distribution<int>(0, count - 1)(random);
}

bool Chance(std::mt19937& random, double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; }

// Cells the person reaches from start, stepping over neither walls nor boxes.
std::vector<std::int32_t> Area(const Board& board, std::int32_t start) {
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

}  // namespace

std::unique_ptr<Board> GenerateLevel(const GeneratorOptions& options, std::mt19937& random) {
    auto board = std::make_unique<Board>();
    board->width = options.columns + 2;
    board->height = options.rows + 2;
    const std::int32_t w = board->width;
    const std::int32_t h = board->height;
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
    for (int guard = 0; static_cast<int>(floor.size()) < options.floorCells && guard < 100000; ++guard) {
        const std::int32_t from = floor[static_cast<std::size_t>(Pick(random, static_cast<int>(floor.size())))];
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
            cell(i) = isFloor[static_cast<std::size_t>(i)] ? 0x00 : (nearFloor ? WallCode : 0x00);
        }

    // Pillars only where all six neighbours are floor and the room stays in one piece.
    for (int k = 0; k < options.pillars; ++k) {
        const std::int32_t at = floor[static_cast<std::size_t>(Pick(random, static_cast<int>(floor.size())))];
        bool open = true;
        for (int d = 0; d < 6; ++d) open = open && isFloor[static_cast<std::size_t>(board->Neighbour(at, d))];
        if (!open) continue;
        cell(at) = WallCode;
        const std::int32_t other = board->Neighbour(at, Left);
        if (Area(*board, other).size() + 1 != floor.size()) {
            cell(at) = 0x00;
            continue;
        }
        isFloor[static_cast<std::size_t>(at)] = 0;
        floor.erase(std::find(floor.begin(), floor.end(), at));
    }
    if (static_cast<int>(floor.size()) < options.boxes * 2 + 2) return nullptr;

    std::shuffle(floor.begin(), floor.end(), random);
    for (int b = 0; b < options.boxes; ++b) cell(floor[static_cast<std::size_t>(b)]) = BoxBit | TargetBit;
    board->personCell = floor[static_cast<std::size_t>(options.boxes)];

    // Pulling: the person stands on p with a box on its neighbour in direction d and steps back against d,
    // drawing the box onto p. Pulling the same box again is preferred so that boxes travel.
    std::int32_t lastBox = -1;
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
                if (!(cell(box) & BoxBit) || (cell(back) & BlockMask)) continue;
                pulls.push_back({p, box, back});
                if (box == lastBox) sameBox.push_back({p, box, back});
            }
        if (pulls.empty()) break;
        const auto& choices = !sameBox.empty() && Chance(random, 0.7) ? sameBox : pulls;
        const Pull pull = choices[static_cast<std::size_t>(Pick(random, static_cast<int>(choices.size())))];
        cell(pull.box) &= static_cast<std::uint8_t>(~BoxBit);
        cell(pull.stand) |= BoxBit;
        board->personCell = pull.back;
        lastBox = pull.stand;
    }
    board->CountOpenTargets();
    return board;
}
