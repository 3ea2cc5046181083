// A model of the record file's promise under damage: random stores and lookups over levels of several
// buckets, in turned, mirrored and moved copies, with bytes of the file damaged between them. Whatever the
// damage, a record that a fresh reader finds before a store is found, unchanged, after it.
#include "records/PlayerFile.h"
#include "PlayerFileTestSupport.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>

#include "board/MoveLetters.h"

namespace {

// A room of floors x innerRows open cells, with a box to push right along its middle row.
std::string PushRoom(int floors, int innerRows, int boxColumn, int pushes, bool personElsewhere) {
    const int middle = innerRows / 2 + 1;
    std::string text;
    for (int y = 0; y < innerRows + 2; ++y) {
        std::string row = y % 2 == 0 ? "" : " ";
        for (int x = 0; x < floors + 2; ++x) {
            char c = '-';
            if (y == 0 || y == innerRows + 1 || x == 0 || x == floors + 1) c = '#';
            else if (y == middle && x == boxColumn) c = '$';
            else if (y == middle && x == boxColumn + pushes) c = '.';
            else if (personElsewhere ? (y == 1 && x == floors) : (y == middle && x == boxColumn - 1)) c = '@';
            row += c;
            row += x == floors + 1 ? "" : " ";
        }
        text += row + "\n";
    }
    return text;
}

struct Variant {
    int family = 0;  // copies of one level share a family
    KeyedLevel level;
    std::string solution;  // playing order, in this copy's orientation
    std::string wander;    // a step and its way back, which makes a solution worse
};

struct Family {
    int floors, innerRows, boxColumn, pushes;
};
// Room sizes chosen so that some families share a bucket and others do not.
constexpr Family Families[] = {
    {6, 3, 2, 2}, {6, 3, 2, 3}, {7, 3, 3, 2}, {5, 4, 2, 2}, {8, 5, 3, 4}, {6, 5, 2, 3}, {7, 4, 2, 4},
};

// A step from the person's cell to an open neighbour and back; empty when the person is walled in.
std::string Wander(const Board& board) {
    for (int d = 0; d < 6; ++d) {
        const std::int32_t next = board.Neighbour(board.personCell, d);
        if (next >= 0 && next < board.Size() && (board.cells[static_cast<std::size_t>(next)] & BlockMask) == 0)
            return {PlainStepLetters[d], PlainStepLetters[Opposite(static_cast<Direction>(d))]};
    }
    return {};
}

std::vector<Variant> MakeVariants(const TempFolder& folder) {
    std::vector<Variant> variants;
    const struct {
        int turns;
        bool mirror;
        bool elsewhere;
    } copies[] = {{0, false, false}, {2, true, false}, {1, false, true}, {0, false, true}, {4, true, true}};
    for (int f = 0; f < static_cast<int>(std::size(Families)); ++f) {
        const Family& family = Families[f];
        // A scratch file gives each copy the family's solution in its own orientation and from its own person.
        const std::string scratch = folder.File("family" + std::to_string(f) + ".fvpr");
        PlayerFile file;
        EXPECT_EQ(file.Create(scratch), 0);
        auto original = Keyed(PushRoom(family.floors, family.innerRows, family.boxColumn, family.pushes, false));
        EXPECT_TRUE(file.Store(*original, original.record, std::string(static_cast<std::size_t>(family.pushes), 'R')));
        for (const auto& copy : copies) {
            Variant v;
            v.family = f;
            v.level = Keyed(Oriented(PushRoom(family.floors, family.innerRows, family.boxColumn, family.pushes,
                                              copy.elsewhere),
                                     copy.turns, copy.mirror));
            RecordCache fresh;
            fresh.key = v.level.record.key;
            std::string out;
            file.Lookup(*v.level, fresh, out);
            EXPECT_TRUE(ReplaySolves(*v.level, out)) << "family " << f;
            v.solution = Reversed(out);
            v.wander = Wander(*v.level);
            EXPECT_FALSE(v.wander.empty());
            variants.push_back(std::move(v));
        }
    }
    // Two levels of one picture, the person on either side of a box on a target in a gap of the wall: a
    // lookup must tell them apart from every cell of each side, and no store of one may hide the other.
    const struct {
        const std::string& text;
        const std::string& solution;
    } shared[] = {{SharedPictureLeft, SharedPictureLeftSolution}, {SharedPictureRight, SharedPictureRightSolution}};
    for (const auto& level : shared) {
        const int f = static_cast<int>(std::size(Families)) + static_cast<int>(&level - shared);
        const std::string scratch = folder.File("family" + std::to_string(f) + ".fvpr");
        PlayerFile file;
        EXPECT_EQ(file.Create(scratch), 0);
        auto original = Keyed(level.text);
        EXPECT_TRUE(file.Store(*original, original.record, level.solution));
        std::vector<std::int32_t> area;
        for (std::int32_t c = 0; c < original->Size(); ++c)
            if (original->WalkDistance(c, original->personCell, false) > 0) area.push_back(c);
        const struct {
            int turns;
            bool mirror;
            std::size_t cell;  // index into the area, which the person is moved to; none past its end
        } copies[] = {{0, false, 999}, {3, true, 999}, {1, false, 0}, {0, false, 5}, {5, true, 9}};
        for (const auto& copy : copies) {
            auto moved = CopyBoard(*original);
            if (copy.cell < area.size()) moved->personCell = area[copy.cell];
            Variant v;
            v.family = f;
            v.level = Keyed(Oriented(TextOfBoard(*moved), copy.turns, copy.mirror));
            RecordCache fresh;
            fresh.key = v.level.record.key;
            std::string out;
            file.Lookup(*v.level, fresh, out);
            EXPECT_TRUE(ReplaySolves(*v.level, out)) << "family " << f;
            v.solution = Reversed(out);
            v.wander = Wander(*v.level);
            EXPECT_FALSE(v.wander.empty());
            variants.push_back(std::move(v));
        }
    }
    return variants;
}

// What a fresh reader of path finds for every copy; empty strings for a file that does not open.
std::vector<std::string> LookUpAll(const std::string& path, const std::vector<Variant>& variants) {
    std::vector<std::string> found(variants.size());
    PlayerFile reader;
    if (reader.Open(path, PlayerFile::Mode::ReadOnly) != 0) return found;
    for (std::size_t i = 0; i < variants.size(); ++i) {
        RecordCache fresh;
        fresh.key = variants[i].level.record.key;
        reader.Lookup(*variants[i].level, fresh, found[i]);
    }
    return found;
}

// Damages a few bytes the way a broken disk or program might: any byte, a link or root turned to another
// record's place or just beside it, a length field grown or shrunk.
void Damage(Bytes& bytes, const std::vector<std::uint32_t>& records, std::mt19937& random) {
    const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    constexpr int Near[] = {0, 0, 0, 4, 8, 12, -4, -8, 11, 24, 1};
    const auto nearRecord = [&] {
        return static_cast<std::uint32_t>(static_cast<std::int64_t>(records[pick(records.size())]) + Near[pick(std::size(Near))]);
    };
    switch (records.empty() ? 0 : pick(4)) {
    case 0: bytes[256 + pick(bytes.size() - 256)] = static_cast<std::uint8_t>(random()); break;
    case 1: {
        const std::size_t at = records[pick(records.size())] + 4 * pick(3);
        if (at + 4 <= bytes.size()) SetU32(bytes, at, nearRecord());
        break;
    }
    case 2: SetU32(bytes, 256 + 4 * pick(256), nearRecord()); break;
    default: {
        const std::size_t at = records[pick(records.size())] + 18 + 2 * pick(2);
        if (at + 2 <= bytes.size()) SetU16(bytes, at, static_cast<std::uint32_t>(U16(bytes, at) + pick(40) - 8));
    }
    }
}

}  // namespace

TEST(RecordFileModel, ReadableRecordsStayReadableThroughStoresIntoDamagedFiles) {
    TempFolder folder;
    const std::vector<Variant> variants = MakeVariants(folder);
    std::set<std::uint32_t> buckets;
    for (const Variant& v : variants) buckets.insert(BucketOf(v.level.record.key));
    ASSERT_GE(buckets.size(), 3u);
    ASSERT_LT(buckets.size(), std::size(Families) + 2);  // and some families share a bucket

    const std::string path = folder.File("model.fvpr");
    int violations = 0;
    std::vector<std::string> reports;
    const auto report = [&](const std::string& text) {
        ++violations;
        if (reports.size() < 8) reports.push_back(text);
    };
    int stores = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        std::filesystem::remove(path);
        {
            PlayerFile fresh;
            ASSERT_EQ(fresh.Create(path), 0);
        }
        std::vector<std::uint32_t> records;
        // Stores one after another share one open file, as in the game, whose map of the file each store
        // keeps up to date; damage comes from outside, while the file is not held.
        std::unique_ptr<PlayerFile> writer;
        for (int step = 0; step < 40; ++step) {
            const std::string where = "seed " + std::to_string(seed) + " step " + std::to_string(step);
            if (!records.empty() && random() % 3 == 0) {
                writer.reset();
                Bytes bytes = ReadBytes(path);
                Damage(bytes, records, random);
                WriteBytes(path, bytes);
                continue;
            }
            const std::size_t v = random() % variants.size();
            const Variant& variant = variants[v];
            std::string solution = variant.solution;
            for (unsigned k = random() % 4; k > 0; --k) solution = variant.wander + solution;

            const std::vector<std::string> before = LookUpAll(path, variants);
            if (!writer) {
                writer = std::make_unique<PlayerFile>();
                if (writer->Open(path) != 0) {
                    writer.reset();
                    continue;
                }
            }
            RecordCache record;
            record.key = variant.level.record.key;
            std::string unused;
            // The game looks a level up before storing it; the command line does not.
            if (random() % 2 == 0) writer->Lookup(*variant.level, record, unused);
            const bool stored = writer->Store(*variant.level, record, solution);
            if (stored) records.push_back(static_cast<std::uint32_t>(record.recordPos));
            ++stores;
            const std::vector<std::string> after = LookUpAll(path, variants);
            if (stored && after[v] != Reversed(solution))
                report(where + ": copy " + std::to_string(v) + " stored, but found as \"" + Reversed(after[v]) + "\"");
            for (std::size_t u = 0; u < variants.size(); ++u) {
                if (before[u].empty()) continue;
                const bool sameLevel = variants[u].family == variant.family;
                if (sameLevel ? after[u].empty() : after[u] != before[u])
                    report(where + ": copy " + std::to_string(u) + " of family " + std::to_string(variants[u].family) +
                           " read \"" + Reversed(before[u]) + "\" before a store of copy " + std::to_string(v) +
                           ", \"" + Reversed(after[u]) + "\" after");
            }
        }
    }
    for (const std::string& text : reports) ADD_FAILURE() << text;
    EXPECT_EQ(violations, 0) << "in " << stores << " stores";
}
