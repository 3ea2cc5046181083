// The walk down a bucket's tree: key comparison, the person's area, and the stored solution.
#include "records/RecordTree.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "board/Board.h"
#include "records/MoveText.h"
#include "records/RecordCache.h"

namespace recordfile {

KeyScratch::KeyScratch(const Board& level, const PositionKey& key) : level(level), key(key) {}

KeyScratch::~KeyScratch() = default;

Board* KeyScratch::Get() {
    if (!tried) Build();
    return board.get();
}

std::int32_t KeyScratch::IndexOf(std::int32_t keyCell) const {
    const std::int32_t kw = key.width;
    if (keyCell < 0 || kw <= 0 || keyCell >= static_cast<std::int64_t>(kw) * key.height) return -1;
    return (keyCell / kw + 2) * (kw + 2) + keyCell % kw + 1;
}

void KeyScratch::Build() {
    tried = true;
    std::unique_ptr<Board> copy = CopyBoard(level);
    if (!copy) return;
    std::vector<std::uint8_t> picture;
    const PositionKey copyKey = copy->ComputeKey(&picture);
    const std::int32_t kw = key.width;
    const std::int32_t kh = key.height;
    if (copyKey.width != kw || copyKey.height != kh || kw <= 0 || kh <= 0 ||
        picture.size() != static_cast<std::size_t>(kw) * kh)
        return;
    // Two rows above the picture keep every picture row on its own parity.
    copy->width = kw + 2;
    copy->height = kh + 3;
    copy->cells.assign(static_cast<std::size_t>(copy->width) * copy->height, OutsideCode);
    for (std::int32_t y = 0; y < kh; ++y)
        std::copy_n(picture.begin() + static_cast<std::ptrdiff_t>(y) * kw, kw,
                    copy->cells.begin() + static_cast<std::ptrdiff_t>(y + 2) * copy->width + 1);
    copy->personCell = IndexOf(key.player);
    board = std::move(copy);
}

bool Better(const MoveCounts& n, const MoveCounts& best) {
    if (best.pushes == 0) return true;
    const std::int32_t pairs[5][2] = {{n.pushes, best.pushes},
                                      {n.moves, best.moves},
                                      {n.inLine, best.inLine},
                                      {n.change, best.change},
                                      {n.steps, best.steps}};
    for (const auto& p : pairs)
        if (p[0] != p[1]) return p[0] < p[1];
    return false;
}

bool FileView::ReadHead(std::uint32_t offset, RecordHead& r) const {
    if (!Holds(offset, RecordHeadSize)) return false;
    if (offset < blockStart || offset + static_cast<std::uint64_t>(RecordHeadSize) > blockStart + block.size()) {
        block.resize(static_cast<std::size_t>(std::min<std::uint64_t>(BlockSize, size - offset)));
        blockStart = offset;
        if (!disk.ReadAt(block.data(), block.size(), offset)) {
            block.clear();
            return false;
        }
    }
    DecodeHead(block.data() + (offset - blockStart), r);
    return true;
}

namespace {

int Sign(std::int64_t v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

enum class Compared { Done, Damaged };

// Compares the level's key with record r at offset; result negative, positive or 0 (r is the level's record).
// samePicture tells whether r keys the level's picture, whatever the person's area.
Compared CompareKey(const PositionKey& key, const RecordHead& r, std::uint32_t offset, const FileView& file,
                    KeyScratch& scratch, int& result, bool& samePicture) {
    samePicture = false;
    const std::int64_t differences[4] = {
        static_cast<std::int64_t>(key.length) - r.length,
        static_cast<std::int64_t>(key.width) * key.height - static_cast<std::int64_t>(r.width) * r.height,
        static_cast<std::int64_t>(key.width) - r.width,
        static_cast<std::int64_t>(key.height) - r.height,
    };
    for (std::int64_t d : differences) {
        if (d != 0) {
            result = Sign(d);
            return Compared::Done;
        }
    }
    std::vector<std::uint8_t> picture(r.length);
    if (!file.Holds(static_cast<std::uint64_t>(offset) + RecordHeadSize, r.length) ||
        !file.disk.ReadAt(picture.data(), picture.size(), static_cast<std::uint64_t>(offset) + RecordHeadSize))
        return Compared::Damaged;
    const auto mismatch =
        std::mismatch(picture.begin(), picture.end(), key.picture.begin(), key.picture.end());
    if (mismatch.first != picture.end() && mismatch.second != key.picture.end()) {
        result = *mismatch.second < *mismatch.first ? -1 : 1;
        return Compared::Done;
    }
    result = 0;
    samePicture = true;
    if (key.player == r.player) return Compared::Done;
    Board* board = scratch.Get();
    const std::int32_t from = scratch.IndexOf(r.player);
    if (!board || from < 0 || board->personCell < 0 || board->WalkDistance(from, board->personCell, false) < 0)
        result = Sign(static_cast<std::int64_t>(key.player) - r.player);
    return Compared::Done;
}

Visit VisitOf(std::uint32_t offset, const RecordHead& r, std::uint64_t fileSize) {
    const std::uint64_t head = static_cast<std::uint64_t>(offset) + RecordHeadSize;
    const std::uint64_t key = head + r.length;
    const std::uint64_t whole = key + r.solution;
    return {offset, whole <= fileSize ? whole : key <= fileSize ? key : head};
}

// Where the walk first met the level's picture, and whether it met it with the person in another area.
struct PictureMet {
    std::uint32_t offset = 0;  // 0: not met
    std::uint32_t parent = 0;
    int side = 0;
    bool otherArea = false;
};

// Walks the level's bucket tree, leaving recordPos and recordCmp at the last record compared.
Walk FindRecord(RecordCache& record, const Header& header, const FileView& file,
                KeyScratch& scratch, TreePath& path, PictureMet& met) {
    std::uint32_t offset = Root(header, Bucket(record.key));
    if (offset == 0) {
        record.recordPos = 0;
        record.recordCmp = 1;
        return Walk::NotFound;
    }
    std::uint32_t parent = 0;
    int side = 0;
    const std::uint64_t limit = file.MaxRecords();
    for (std::uint64_t visited = 0; visited < limit; ++visited) {
        RecordHead r;
        int result = 0;
        bool samePicture = false;
        if (!file.ReadHead(offset, r) ||
            CompareKey(record.key, r, offset, file, scratch, result, samePicture) != Compared::Done)
            break;
        if (samePicture && met.offset == 0) met = {offset, parent, side, false};
        if (samePicture && result != 0) met.otherArea = true;
        path.visited.push_back(VisitOf(offset, r, file.size));
        if (r.parent != parent) path.staleParents.emplace_back(offset, parent);
        record.recordPos = offset;
        record.recordCmp = result;
        if (result == 0) {
            path.found = r;
            path.parent = parent;
            path.side = side;
            return Walk::Found;
        }
        const std::uint32_t child = result < 0 ? r.left : r.right;
        if (child == 0) return Walk::NotFound;
        parent = offset;
        side = result;
        offset = child;
    }
    // A damaged tree is remembered as looked up, so it is not walked again on every request.
    if (record.recordPos == 0 && record.recordCmp == 0) record.recordCmp = 1;
    return Walk::Damaged;
}

// A record reaching over the start of another record it links to, or one visited on the way to it, has
// a length field that lies: its "solution" would be another record's bytes.
bool OverlapsNeighbours(const RecordHead& r, std::uint32_t offset, const TreePath& path) {
    const std::uint64_t end = static_cast<std::uint64_t>(offset) + RecordHeadSize + r.length + r.solution;
    const auto inside = [&](std::uint32_t other) { return other > offset && other < end; };
    return inside(r.left) || inside(r.right) ||
           std::any_of(path.visited.begin(), path.visited.end(), [&](const Visit& v) { return inside(v.offset); });
}

// The stored solution of the record found, as reversed move text in the level's orientation; false when
// the file cannot give it.
bool ReadSolution(const PositionKey& key, const RecordHead& r, std::uint32_t offset, const FileView& file,
                  KeyScratch& scratch, std::string& out) {
    const std::uint64_t at = static_cast<std::uint64_t>(offset) + RecordHeadSize + r.length;
    std::vector<std::uint8_t> packed(r.solution);
    if (!file.Holds(at, r.solution) || !file.disk.ReadAt(packed.data(), packed.size(), at)) return false;
    const auto count = static_cast<std::int32_t>(packed.size());
    if (key.player == r.player) {
        UnpackMoves(packed.data(), count, key.transform, out);
        std::reverse(out.begin(), out.end());
        return true;
    }

    // The person stands elsewhere in the same area: the stored steps up to the first push are replaced
    // by a walk from this level's person to the cell where that push begins.
    Board* board = scratch.Get();
    std::int32_t cell = scratch.IndexOf(r.player);
    if (!board || cell < 0) return false;
    std::string keyText;
    UnpackMoves(packed.data(), count, 0, keyText);
    std::reverse(keyText.begin(), keyText.end());
    std::int32_t q = static_cast<std::int32_t>(keyText.size()) - 1;
    for (; q >= 0; --q) {
        const char* step = std::strchr(PlainStepsByTurn, keyText[static_cast<std::size_t>(q)]);
        if (!step || *step == '\0') break;
        const std::int32_t next = board->Neighbour(cell, LetterDirection(*step));
        // A stored walk that leaves the open cells of the picture is not a solution of this level.
        if (next < 0 || next >= board->Size() || (board->cells[static_cast<std::size_t>(next)] & BlockMask) != 0)
            return false;
        cell = next;
    }
    UnpackMoves(packed.data(), count, key.transform, out);
    std::reverse(out.begin(), out.end());
    out.resize(static_cast<std::size_t>(q + 1));
    std::string path;
    if (board->WalkPath(board->personCell, cell, path) > 0) {
        for (char& c : path) c = TransformLetter(static_cast<unsigned char>(c), key.transform);
        out += path;
    }
    return true;
}

// A record of the level's picture and area, with the link that leads to it.
struct Candidate {
    std::uint32_t offset;
    RecordHead head;
    std::uint32_t parent;
    int side;
};

// Every record of the level's picture and area below the first record of its picture that the walk met.
// The tree orders records of one picture by the person's cell while one level is its person's whole area,
// so when the picture is held for another area too, a level's record may hang on the side the walk did
// not take. Records of other pictures still lead one way only. False when the tree holds more records
// than the file can.
bool FindInArea(const PositionKey& key, const PictureMet& met, const FileView& file, KeyScratch& scratch,
                TreePath& path, std::vector<Candidate>& found) {
    struct Pending {
        std::uint32_t offset, parent;
        int side;
    };
    std::vector<Pending> pending{{met.offset, met.parent, met.side}};
    std::unordered_set<std::uint32_t> explored;
    std::unordered_set<std::uint32_t> visited;
    for (const Visit& v : path.visited) visited.insert(v.offset);
    const std::uint64_t limit = file.MaxRecords();
    while (!pending.empty()) {
        const Pending at = pending.back();
        pending.pop_back();
        // A loop, a record reached twice or one that cannot be read is damage the walk of the whole file
        // reports; here it only ends a branch, so that damage elsewhere hides no record of the level.
        if (!explored.insert(at.offset).second) continue;
        if (explored.size() > limit) return false;
        RecordHead r;
        int result = 0;
        bool samePicture = false;
        if (!file.ReadHead(at.offset, r) ||
            CompareKey(key, r, at.offset, file, scratch, result, samePicture) != Compared::Done)
            continue;
        if (visited.insert(at.offset).second) path.visited.push_back(VisitOf(at.offset, r, file.size));
        if (r.parent != at.parent) path.staleParents.emplace_back(at.offset, at.parent);
        if (samePicture && result == 0) found.push_back({at.offset, r, at.parent, at.side});
        const bool right = samePicture || result > 0;
        const bool left = samePicture || result < 0;
        if (right && r.right != 0) pending.push_back({r.right, at.offset, 1});
        if (left && r.left != 0) pending.push_back({r.left, at.offset, -1});
    }
    return true;
}

}  // namespace

Walk LookupLevel(const Board& level, RecordCache& record, const DiskFile& disk, const Header& header,
                 std::string& out, TreePath& path) {
    FileView file{disk, 0};
    if (!disk.Size(file.size)) return Walk::Damaged;
    KeyScratch scratch(level, record.key);
    PictureMet met;
    const Walk walk = FindRecord(record, header, file, scratch, path, met);
    if (walk == Walk::Damaged) return walk;
    // A record that overlaps its neighbours, or whose solution does not solve the level, is damaged: the
    // level holds no solution, and a store replaces the record rather than writing into it.
    const auto solution = [&](const RecordHead& r, std::uint32_t offset, std::string& text) {
        std::optional<MoveCounts> counts;
        if (!OverlapsNeighbours(r, offset, path) && ReadSolution(record.key, r, offset, file, scratch, text))
            counts = SolutionCounts(level, text);
        return counts;
    };
    std::optional<MoveCounts> solved;
    if (met.otherArea) {
        // The level's records of its area, wherever they hang; of two (a file written before areas were
        // searched whole may hold them), the best that solves the level is the level's record.
        std::vector<Candidate> found;
        if (!FindInArea(record.key, met, file, scratch, path, found)) return Walk::Damaged;
        if (found.empty()) return walk;
        std::size_t chosen = 0;
        for (std::size_t i = 0; i < found.size(); ++i) {
            std::string text;
            const std::optional<MoveCounts> counts = solution(found[i].head, found[i].offset, text);
            if (counts && (!solved || Better(*counts, *solved))) {
                solved = counts;
                out = text;
                chosen = i;
            }
        }
        path.found = found[chosen].head;
        path.parent = found[chosen].parent;
        path.side = found[chosen].side;
        record.recordPos = found[chosen].offset;
        record.recordCmp = 0;
    } else {
        if (walk != Walk::Found) return walk;
        solved = solution(path.found, record.recordPos, out);
    }
    if (!solved) {
        out.clear();
        record.bestSolution.clear();
        record.best = MoveCounts{};
        return Walk::Found;
    }
    record.bestSolution = out;
    record.best = *solved;
    return Walk::Found;
}


}  // namespace recordfile
