// Opening, creating and searching the player's record file, and storing better solutions in it.
#include "records/PlayerFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "board/Board.h"
#include "records/MoveText.h"
#include "records/RecordCache.h"

namespace {

constexpr char Magic[4] = {'Q', 'o', 'r', '\0'};
constexpr char GameName[8] = "Favagon";
constexpr std::uint16_t BuildNumber = 445;
constexpr int GameNameOffset = 16;
constexpr int TimeOffset = 24;
constexpr int PlayerNumberOffset = 28;
constexpr int RootsOffset = 256;
constexpr std::uint32_t FieldLimit = 0xFFFF;
constexpr std::uint64_t OffsetLimit = 0xFFFFFFFFu;

std::uint16_t Get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

std::uint32_t Get32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void Put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A file shorter than its header cannot hold a valid header, whatever its first bytes say.
bool ReadValidHeader(const DiskFile& file, std::array<std::uint8_t, HeaderSize>& header) {
    if (!file.ReadAt(header.data(), header.size(), 0)) return false;
    return std::memcmp(header.data(), Magic, 4) == 0 && header[4] == 1 && header[5] == 0 &&
           std::memcmp(header.data() + GameNameOffset, GameName, sizeof GameName) == 0;
}

int Sign(std::int64_t v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

struct RecordHead {
    std::uint32_t left = 0;
    std::uint32_t right = 0;
    std::uint32_t parent = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint16_t player = 0;
    std::uint16_t length = 0;
    std::uint16_t solution = 0;
    std::uint16_t reserved = 0;
};

void DecodeHead(const std::uint8_t* p, RecordHead& r) {
    r.left = Get32(p);
    r.right = Get32(p + 4);
    r.parent = Get32(p + 8);
    r.width = Get16(p + 12);
    r.height = Get16(p + 14);
    r.player = Get16(p + 16);
    r.length = Get16(p + 18);
    r.solution = Get16(p + 20);
    r.reserved = Get16(p + 22);
}

void EncodeHead(const RecordHead& r, std::uint8_t* p) {
    Put32(p, r.left);
    Put32(p + 4, r.right);
    Put32(p + 8, r.parent);
    Put16(p + 12, r.width);
    Put16(p + 14, r.height);
    Put16(p + 16, r.player);
    Put16(p + 18, r.length);
    Put16(p + 20, r.solution);
    Put16(p + 22, r.reserved);
}

// The open file as one lookup or store sees it: the file and its size, which bound every read.
struct FileView {
    const DiskFile& disk;
    std::uint64_t size = 0;

    bool Holds(std::uint64_t offset, std::uint64_t count) const {
        return offset >= static_cast<std::uint64_t>(HeaderSize) && offset <= size && count <= size - offset;
    }
    bool ReadHead(std::uint32_t offset, RecordHead& r) const {
        std::uint8_t bytes[RecordHeadSize];
        if (!Holds(offset, RecordHeadSize) || !disk.ReadAt(bytes, RecordHeadSize, offset)) return false;
        DecodeHead(bytes, r);
        return true;
    }
    // More records than the file could hold means the tree loops back on itself.
    std::uint64_t MaxRecords() const {
        return size > static_cast<std::uint64_t>(HeaderSize) ? (size - HeaderSize) / RecordHeadSize : 0;
    }
};

std::uint32_t Bucket(const PositionKey& key) {
    const std::int64_t sum = static_cast<std::int64_t>(key.width) * key.height + key.length;
    return static_cast<std::uint32_t>(((sum % 256) + 256) % 256);
}

std::uint32_t Root(const std::array<std::uint8_t, HeaderSize>& header, std::uint32_t bucket) {
    return Get32(header.data() + RootsOffset + 4 * bucket);
}

// The key picture laid out as a Board, so that the walking search can tell whether two person cells of
// one picture share an area. Built on first need and kept until the lookup ends.
class KeyScratch {
public:
    KeyScratch(const Board& level, const PositionKey& key) : level(level), key(key) {}

    // Null when the picture could not be made.
    Board* Get() {
        if (!tried) Build();
        return board.get();
    }
    // Array index in the scratch Board of a person cell of the key picture, or -1 when it lies outside.
    std::int32_t IndexOf(std::int32_t keyCell) const {
        const std::int32_t kw = key.width;
        if (keyCell < 0 || kw <= 0 || keyCell >= static_cast<std::int64_t>(kw) * key.height) return -1;
        return (keyCell / kw + 2) * (kw + 2) + keyCell % kw + 1;
    }

private:
    void Build() {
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

    const Board& level;
    const PositionKey& key;
    bool tried = false;
    std::unique_ptr<Board> board;
};

enum class Compared { Done, Damaged };

// Compares the level's key with record r at offset; result negative, positive or 0 (r is the level's record).
Compared CompareKey(const PositionKey& key, const RecordHead& r, std::uint32_t offset, const FileView& file,
                    KeyScratch& scratch, int& result) {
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
    if (key.player == r.player) return Compared::Done;
    Board* board = scratch.Get();
    const std::int32_t from = scratch.IndexOf(r.player);
    if (!board || from < 0 || board->personCell < 0 || board->WalkDistance(from, board->personCell, false) < 0)
        result = Sign(static_cast<std::int64_t>(key.player) - r.player);
    return Compared::Done;
}

enum class Walk { Found, NotFound, Damaged };

// A record the walk read: where its head starts and where the bytes a lookup can read of it end. A key or
// solution that runs past the end of the file is never read, so only the bytes before it count.
struct Visit {
    std::uint32_t offset = 0;
    std::uint64_t end = 0;
};

Visit VisitOf(std::uint32_t offset, const RecordHead& r, std::uint64_t fileSize) {
    const std::uint64_t head = static_cast<std::uint64_t>(offset) + RecordHeadSize;
    const std::uint64_t key = head + r.length;
    const std::uint64_t whole = key + r.solution;
    return {offset, whole <= fileSize ? whole : key <= fileSize ? key : head};
}

// What the walk down a bucket's tree learned besides the record's recordPos and recordCmp.
struct TreePath {
    RecordHead found;                  // the record whose key is the level's, when the walk found one
    std::uint32_t parent = 0;          // the record whose child link leads to it; 0 when a bucket root does
    int side = 0;                      // which link of parent: -1 left, +1 right
    std::vector<Visit> visited;        // every record visited, the found one last
    // Records whose parent field names another record than the one the tree hangs them below, with the
    // true parent: what an interrupted store can leave. The tree's child links are the truth.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> staleParents;
};

// Walks the level's bucket tree, leaving recordPos and recordCmp at the last record compared.
Walk FindRecord(RecordCache& record, const std::array<std::uint8_t, HeaderSize>& header, const FileView& file,
                KeyScratch& scratch, TreePath& path) {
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
        if (!file.ReadHead(offset, r) || CompareKey(record.key, r, offset, file, scratch, result) != Compared::Done)
            break;
        path.visited.push_back(VisitOf(offset, r, file.size));
        if (r.parent != parent) path.staleParents.emplace_back(offset, parent);
        record.recordPos = static_cast<std::int32_t>(offset);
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

// Whether a store may write the given parent fields and the link of linkOwner (0: a bucket root) without
// touching the readable bytes of another record the tree keeps. A garbage record can start inside another
// on the way down; writing its links would rewrite the other's key, and the walk to the new record with
// it. The record found is unlinked by the store, so what lies inside it does not matter.
bool WritesStayInTheirRecords(const TreePath& path, bool found,
                              const std::vector<std::pair<std::uint32_t, std::uint32_t>>& parentFields,
                              std::uint32_t linkOwner, int side) {
    const std::size_t kept = path.visited.size() - (found ? 1 : 0);
    // Each write is 4 bytes inside its owner's head.
    const auto clear = [&](std::uint32_t owner, std::uint64_t at) {
        for (std::size_t i = 0; i < kept; ++i) {
            const Visit& v = path.visited[i];
            if (v.offset != owner && at + 4 > v.offset && at < v.end) return false;
        }
        return true;
    };
    for (const auto& field : parentFields)
        if (!clear(field.first, static_cast<std::uint64_t>(field.first) + 8)) return false;
    return linkOwner == 0 || clear(linkOwner, static_cast<std::uint64_t>(linkOwner) + (side < 0 ? 0 : 4));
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

// Reads the level's record into its cache; out receives the solution when one was found.
Walk LookupLevel(const Board& level, RecordCache& record, const DiskFile& disk,
                 const std::array<std::uint8_t, HeaderSize>& header, std::string& out, TreePath& path) {
    FileView file{disk, 0};
    if (!disk.Size(file.size)) return Walk::Damaged;
    KeyScratch scratch(level, record.key);
    const Walk walk = FindRecord(record, header, file, scratch, path);
    if (walk != Walk::Found) return walk;
    const auto offset = static_cast<std::uint32_t>(record.recordPos);
    // A record that overlaps its neighbours, or whose solution does not solve the level, is damaged: the
    // level holds no solution, and a store replaces the record rather than writing into it.
    if (OverlapsNeighbours(path.found, offset, path) ||
        !ReadSolution(record.key, path.found, offset, file, scratch, out) || !SolvesLevel(level, out)) {
        out.clear();
        record.bestSolution.clear();
        record.best = MoveCounts{};
        return Walk::Found;
    }
    record.bestSolution = out;
    record.best = MeasureMoves(level, out);
    return Walk::Found;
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

}  // namespace

PlayerFile::~PlayerFile() { Close(); }

int PlayerFile::Open(const std::string& path, Mode mode) {
    auto fresh = std::make_unique<DiskFile>();
    FileCause opened =
        fresh->Open(path, mode == Mode::Write ? DiskFile::Access::ReadWrite : DiskFile::Access::ReadOnly);
    FileCause readOnly = FileCause::None;
    if (opened == FileCause::ReadOnlyFile && fresh->Open(path, DiskFile::Access::ReadOnly) == FileCause::None) {
        readOnly = opened;
        opened = FileCause::None;
    }
    if (opened != FileCause::None) {
        cause = opened;
        return opened == FileCause::Missing ? 1 : -1;
    }
    std::uint64_t size = 0;
    if (!fresh->Size(size)) {
        cause = FileCause::Failed;
        return -1;
    }
    // A creation cut off before its header reached the disk leaves an empty file; it holds nothing to keep.
    if (size == 0) {
        cause = FileCause::Missing;
        return 1;
    }
    Close();
    file = std::move(fresh);
    if (ReadValidHeader(*file, header)) {
        cause = readOnly;
        return 0;
    }
    Close();
    cause = FileCause::NotRecordFile;
    return -1;
}

int PlayerFile::Create(const std::string& path) {
    const int opened = Open(path);
    if (opened != 1) return opened;

    std::array<std::uint8_t, HeaderSize> image{};
    std::memcpy(image.data(), Magic, 4);
    image[4] = 1;
    image[5] = 0;
    Put16(image.data() + 6, BuildNumber);
    std::memcpy(image.data() + GameNameOffset, GameName, sizeof GameName);
    const std::time_t now = std::time(nullptr);
    Put32(image.data() + TimeOffset, static_cast<std::uint32_t>(now));
    std::srand(static_cast<unsigned>(now));
    // Only the low 15 bits of each value are used, whatever the C library's range.
    const std::uint32_t r1 = static_cast<std::uint32_t>(std::rand()) & 0x7FFF;
    const std::uint32_t r2 = static_cast<std::uint32_t>(std::rand()) & 0x7FFF;
    const std::uint32_t r3 = static_cast<std::uint32_t>(std::rand()) & 0x7FFF;
    Put32(image.data() + PlayerNumberOffset, (r1 * 131072u + r2 * 4u + r3) | 0x80000000u);
    // The header is written whole beside the file and moved into place, so an interruption leaves either
    // no file or a valid one. A file another creator placed meanwhile is opened as it is.
    const FileCause placed = DiskFile::Place(path, image.data(), image.size());
    if (placed != FileCause::None) {
        cause = placed;
        return -1;
    }
    const int reopened = Open(path);
    if (reopened == 1) cause = FileCause::Failed;
    return reopened == 0 ? 0 : -1;
}

void PlayerFile::Close() { file.reset(); }

void PlayerFile::Lookup(const Board& level, RecordCache& record, std::string& out) const {
    out.clear();
    if (!file) return;
    if (record.key.Empty()) record.key = level.ComputeKey();
    if (record.key.Empty()) return;
    if (record.LookedUp()) {
        out = record.bestSolution;
        return;
    }
    TreePath path;
    LookupLevel(level, record, *file, header, out, path);
}

bool PlayerFile::Store(const Board& level, RecordCache& record, const std::string& solution) {
    if (!file) return false;
    if (!file->Writable()) {
        cause = FileCause::ReadOnlyFile;
        return false;
    }
    cause = FileCause::None;
    if (record.key.Empty()) record.key = level.ComputeKey();
    const PositionKey& key = record.key;
    if (key.Empty()) {
        cause = FileCause::TooLarge;
        return false;
    }

    const std::string reversed(solution.rbegin(), solution.rend());
    const MoveCounts counts = MeasureMoves(level, reversed);

    // A level looked up before is judged against the record it has shown. Its place is looked up afresh
    // from the root all the same, so that every link written below is one the tree holds now, whatever a
    // former lookup or a stale parent field says.
    const bool lookedUp = record.recordPos != 0 && record.recordCmp == 0;
    if (lookedUp && !Better(counts, record.best)) return false;
    record.recordPos = record.recordCmp = 0;
    TreePath path;
    std::string unused;
    const Walk walk = LookupLevel(level, record, *file, header, unused, path);
    if (walk == Walk::Damaged) {
        cause = FileCause::Damaged;
        return false;
    }
    if (!lookedUp && !Better(counts, record.best)) return false;

    const std::vector<std::uint8_t> packed = PackMoves(solution, key.transform);
    // Fields of the record are 16 bits wide; a key or solution beyond that cannot be stored faithfully.
    const std::int32_t fields[4] = {key.width, key.height, key.player, key.length};
    bool fits = packed.size() <= FieldLimit && key.picture.size() == static_cast<std::size_t>(key.length);
    for (std::int32_t v : fields) fits = fits && v >= 0 && static_cast<std::uint32_t>(v) <= FieldLimit;
    DiskFile& disk = *this->file;
    FileView file{disk, 0};
    if (!disk.Size(file.size) || file.size < HeaderSize) {
        cause = FileCause::Failed;
        return false;
    }
    const std::uint64_t length = RecordHeadSize + key.picture.size() + packed.size();
    if (!fits || file.size + length > OffsetLimit + 1) {
        cause = FileCause::TooLarge;
        return false;
    }

    // A better solution always goes to the end of the file as a whole new record, and the old one is
    // unlinked only once the new one is on disk: rewriting a record in place could leave neither.
    const bool found = walk == Walk::Found;
    RecordHead r;
    if (found) {
        // A damaged record's link that leads outside the file is dropped, not copied: past the end it
        // would soon point into the new record itself.
        const auto keep = [&](std::uint32_t child) { return file.Holds(child, RecordHeadSize) ? child : 0u; };
        r.left = keep(path.found.left);
        r.right = keep(path.found.right);
        r.reserved = path.found.reserved;
        r.parent = path.parent;
    } else {
        r.parent = static_cast<std::uint32_t>(record.recordPos);
    }
    const int side = found ? path.side : record.recordCmp;
    const std::uint32_t expectedLink = found ? static_cast<std::uint32_t>(record.recordPos) : 0;
    const std::uint32_t bucket = Bucket(key);
    if (r.parent == 0 ? Root(header, bucket) != expectedLink : !file.Holds(r.parent, RecordHeadSize)) {
        cause = FileCause::Damaged;
        return false;
    }
    if (r.parent != 0) {
        // The link about to be changed must still be the one the walk followed.
        RecordHead parent;
        if (!file.ReadHead(r.parent, parent) || (side < 0 ? parent.left : parent.right) != expectedLink) {
            cause = FileCause::Damaged;
            return false;
        }
    }

    const auto pos = static_cast<std::uint32_t>(file.size);
    r.width = static_cast<std::uint16_t>(key.width);
    r.height = static_cast<std::uint16_t>(key.height);
    r.player = static_cast<std::uint16_t>(key.player);
    r.length = static_cast<std::uint16_t>(key.length);
    r.solution = static_cast<std::uint16_t>(packed.size());
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    EncodeHead(r, bytes.data());
    std::copy(key.picture.begin(), key.picture.end(), bytes.begin() + RecordHeadSize);
    std::copy(packed.begin(), packed.end(), bytes.begin() + RecordHeadSize + static_cast<std::ptrdiff_t>(key.length));

    // Links are written one 4-byte field at a time, a write that cannot be torn halfway.
    const auto writeLink = [&](std::uint64_t at, std::uint32_t value) {
        std::uint8_t link[4];
        Put32(link, value);
        return disk.WriteAt(link, sizeof link, at);
    };
    // The parent fields that must name the new record, and stale ones met on the way.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> parentFields;
    for (std::uint32_t child : {r.left, r.right}) {
        RecordHead c;
        if (child != 0 && file.ReadHead(child, c) && c.parent != pos) parentFields.emplace_back(child, pos);
    }
    for (const auto& stale : path.staleParents)
        if (!found || stale.first != static_cast<std::uint32_t>(record.recordPos)) parentFields.push_back(stale);
    if (!WritesStayInTheirRecords(path, found, parentFields, r.parent, side)) {
        cause = FileCause::Damaged;
        return false;
    }

    // 1. The record, complete on disk before anything names it.
    bool written = disk.WriteAt(bytes.data(), bytes.size(), pos) && disk.Flush();
    // 2. The parent fields. Cut off here, they name a copy of the record the tree still holds.
    for (const auto& [at, value] : parentFields)
        written = written && writeLink(static_cast<std::uint64_t>(at) + 8, value);
    // 3. The one write that puts the record into the tree, in place of the old one if there was one.
    if (written) {
        if (r.parent == 0) {
            written = writeLink(RootsOffset + 4 * static_cast<std::uint64_t>(bucket), pos);
            if (written) Put32(header.data() + RootsOffset + 4 * bucket, pos);
        } else {
            written = writeLink(static_cast<std::uint64_t>(r.parent) + (side < 0 ? 0 : 4), pos);
        }
    }
    if (!written || !disk.Flush()) {
        cause = disk.WriteCause() == FileCause::None ? FileCause::Failed : disk.WriteCause();
        // The level must not claim a solution the file may not hold: the next lookup reads what it does.
        record.Forget();
        return false;
    }
    record.recordPos = static_cast<std::int32_t>(pos);
    record.recordCmp = 0;
    record.bestSolution = reversed;
    record.best = counts;
    return true;
}
