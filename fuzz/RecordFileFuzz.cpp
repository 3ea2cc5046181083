// Fuzz target: a record file of fuzzed bytes, opened, looked into and stored to; a store must never
// change a record that could be read before it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/Board.h"
#include "records/PlayerFile.h"
#include "records/RecordCache.h"

namespace {

// Five levels of one bucket and shape, so that fuzzed trees mix their records, four of other buckets, so
// that links between trees are met too, and two that share one picture; each with a solution.
struct Level {
    std::vector<std::string> rows;
    const char* solution;
};
std::vector<std::string> RoomAround(const char* middle) {
    return {"# # # # # # # #", " # - - - - - - #", middle, " # - - - - - - #", "# # # # # # # #"};
}
const Level Levels[] = {
    {RoomAround("# @ $ - . - - #"), "RR"},
    {RoomAround("# @ $ - - - . #"), "RRRR"},
    {RoomAround("# - @ $ - - . #"), "RRR"},
    {RoomAround("# @ $ - - . - #"), "RRR"},
    {RoomAround("# - - @ $ . - #"), "R"},
    {{"# # # # # # #", " # @ $ . - #", "# # # # # # #"}, "R"},
    {{"# # # # # # # # #", " # - - - - - - - #", "# - @ $ - - . - #", " # - - - - - - - #", "# - - - - - - - #",
      " # # # # # # # # #"},
     "RRR"},
    {{"# # # # # #", " # - - - - #", "# - @ $ . #", " # - - - - #", "# - - - - #", " # - - - - #", "# # # # # #"}, "R"},
    {{"# # # # # # # # # #", " # @ $ - - - - . - #", "# # # # # # # # # #"}, "RRRRR"},
    // One picture, two levels: the person on either side of a box on a target in a gap of the wall.
    {{" # # # # # # # # # # # #", "#   .       #           #", " # @       *     $     #", "#     $     #       .   #",
      " #         #           #", "  # # # # # # # # # # #"},
     "rrrRRllssUrrnrnrDsRllulllsUrrrrnrdLL"},
    {{" # # # # # # # # # # # #", "#   .       #           #", " #         *   @ $     #", "#     $     #       .   #",
      " #         #           #", "  # # # # # # # # # # #"},
     "lLslsUrrnrrnDsRllululsRlsU"},
};
constexpr int LevelCount = static_cast<int>(std::size(Levels));

std::unique_ptr<Board> MakeLevel(int i) {
    std::vector<std::string> rows = Levels[i].rows;
    return BuildBoard(rows, 1);
}

// The levels and their keys are made once: computing the keys took nine tenths of every run.
struct KnownLevel {
    std::unique_ptr<Board> board;
    RecordCache keyed;  // the key alone, for a fresh cache
};
const std::vector<KnownLevel>& Known() {
    static const std::vector<KnownLevel> known = [] {
        std::vector<KnownLevel> made;
        for (int i = 0; i < LevelCount; ++i) {
            KnownLevel level{MakeLevel(i), {}};
            level.keyed.key = level.board->ComputeKey();
            made.push_back(std::move(level));
        }
        return made;
    }();
    return known;
}

// What a fresh opener finds for every level.
std::vector<std::string> LookUpAll(std::vector<std::uint8_t>& bytes) {
    std::vector<std::string> found(LevelCount);
    PlayerFile reader;
    if (reader.Open(bytes, PlayerFile::Mode::ReadOnly) != 0) return found;
    for (int i = 0; i < LevelCount; ++i) {
        const KnownLevel& level = Known()[static_cast<std::size_t>(i)];
        RecordCache record = level.keyed;
        reader.Lookup(*level.board, record, found[static_cast<std::size_t>(i)]);
    }
    return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The first byte picks the level to store and whether the solution wanders on after solving (a worse
    // one, still a solution: steps back and forth that every level has room for).
    const int stored = data[0] % LevelCount;
    const bool wander = (data[0] & 0x80) != 0;
    // The file in memory: the game's own reads and writes, without the disk, which would cost ten times more.
    std::vector<std::uint8_t> bytes(data + 1, data + size);

    const std::vector<std::string> before = LookUpAll(bytes);
    bool wrote = false;
    {
        PlayerFile player;
        if (player.Open(bytes) == 0) {
            const KnownLevel& level = Known()[static_cast<std::size_t>(stored)];
            std::string solution = Levels[stored].solution;
            if (wander) solution += "lrlrlrlrlrlrlrlr";
            RecordCache record = level.keyed;
            std::string unused;
            player.Lookup(*level.board, record, unused);
            wrote = player.Store(*level.board, record, solution);
            if (wrote && record.bestSolution != std::string(solution.rbegin(), solution.rend())) std::abort();
        }
    }
    const std::vector<std::string> after = LookUpAll(bytes);
    for (int i = 0; i < LevelCount; ++i) {
        const auto n = static_cast<std::size_t>(i);
        if (i == stored && wrote) {
            const std::string& s = Levels[i].solution;
            std::string expected = wander ? std::string(s) + "lrlrlrlrlrlrlrlr" : std::string(s);
            if (after[n] != std::string(expected.rbegin(), expected.rend())) {
                std::fprintf(stderr, "level %d: stored, but a lookup finds \"%s\"\n", i, after[n].c_str());
                std::abort();
            }
        } else if (!before[n].empty() && after[n] != before[n]) {
            std::fprintf(stderr, "level %d: \"%s\" before the store, \"%s\" after\n", i, before[n].c_str(), after[n].c_str());
            std::abort();
        }
    }
    return 0;
}
