// Opening, creating and searching the player's record file, and storing better solutions in it.
#include "records/PlayerFile.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "board/Board.h"
#include "records/MoveText.h"
#include "records/RecordCache.h"
#include "records/RecordMap.h"
#include "records/RecordRepair.h"
#include "records/RecordTree.h"

using namespace recordfile;

namespace {

// A file shorter than its header cannot hold a valid header, whatever its first bytes say.
bool ReadValidHeader(const DiskFile& file, Header& header) {
    return file.ReadAt(header.data(), header.size(), 0) && IsValidHeader(header);
}

}  // namespace

PlayerFile::~PlayerFile() { Close(); }

int PlayerFile::Open(const std::string& path, Mode mode) {
    // What a repair cut off by a kill left beside the file; a repair still running holds its own.
    if (mode == Mode::Write) DiskFile::RemoveLeftovers(path, RepairTag);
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
    return Adopt(std::move(fresh), readOnly);
}

int PlayerFile::Open(std::vector<std::uint8_t>& bytes, Mode mode) {
    auto fresh = std::make_unique<DiskFile>();
    fresh->OpenInMemory(bytes, mode == Mode::Write ? DiskFile::Access::ReadWrite : DiskFile::Access::ReadOnly);
    return Adopt(std::move(fresh), FileCause::None);
}

int PlayerFile::Adopt(std::unique_ptr<DiskFile> fresh, FileCause readOnly) {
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
        if (file->Writable() && MapFile()) MendParentFields();
        return 0;
    }
    Close();
    cause = FileCause::NotRecordFile;
    return -1;
}

int PlayerFile::Create(const std::string& path) {
    DiskFile::RemoveLeftovers(path);
    const int opened = Open(path);
    if (opened != 1) return opened;

    const Header image = NewHeader(std::time(nullptr));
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

void PlayerFile::Close() {
    file.reset();
    mapped = false;
}

bool PlayerFile::MapFile() {
    mapped = file && map.Build(*file, header);
    return mapped;
}

// Parent fields are never read to find a record, so setting one right changes no lookup; each write is
// made only where it lands inside its own record alone. Fields close together are set in one write of the
// bytes around them, the bytes between written back as they were read.
void PlayerFile::MendParentFields() {
    std::vector<std::pair<std::uint64_t, std::uint32_t>> fields;
    for (const MappedRecord& r : map.Records())
        if (r.head.parent != r.treeParent && map.Clear(r.offset, r.offset + ParentField, 4))
            fields.emplace_back(static_cast<std::uint64_t>(r.offset) + ParentField, r.treeParent);
    if (fields.empty()) return;
    std::sort(fields.begin(), fields.end());
    constexpr std::uint64_t Span = 4096;
    std::vector<std::uint8_t> bytes;
    for (std::size_t first = 0; first < fields.size();) {
        const std::uint64_t start = fields[first].first;
        std::size_t last = first;
        while (last + 1 < fields.size() && fields[last + 1].first + 4 <= start + Span) ++last;
        bytes.resize(static_cast<std::size_t>(fields[last].first + 4 - start));
        if (!file->ReadAt(bytes.data(), bytes.size(), start)) break;
        for (std::size_t i = first; i <= last; ++i)
            Put32(bytes.data() + (fields[i].first - start), fields[i].second);
        if (!file->WriteAt(bytes.data(), bytes.size(), start)) break;
        first = last + 1;
    }
    file->Flush();
    MapFile();
}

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
    // A record that does not solve its level reads back as damaged, so it is never written: the store
    // would claim a solution that no lookup returns.
    const std::optional<MoveCounts> solved = SolutionCounts(level, reversed);
    if (!solved) {
        cause = FileCause::NotASolution;
        return false;
    }
    const MoveCounts counts = *solved;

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
    if (!mapped && !MapFile()) {
        cause = FileCause::Failed;
        return false;
    }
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
        r.parent = record.recordPos;
    }
    const int side = found ? path.side : record.recordCmp;
    const std::uint32_t expectedLink = found ? record.recordPos : 0;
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
    // The one write that puts the record into the tree: a root in the header, or a link of the parent.
    const std::uint64_t linkAt = r.parent == 0 ? RootsOffset + 4 * static_cast<std::uint64_t>(bucket)
                                               : static_cast<std::uint64_t>(r.parent) + (side < 0 ? LeftField : RightField);
    if (!map.Clear(r.parent, linkAt, 4)) {
        cause = FileCause::Damaged;
        return false;
    }
    // The parent fields that should name the new record, and stale ones met on the way. They are only
    // written where they land inside their own record alone: the child links are the truth, and a parent
    // field left wrong is set right at the next open.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> parentFields;
    const auto mend = [&](std::uint32_t child, std::uint32_t value) {
        if (map.Clear(child, static_cast<std::uint64_t>(child) + ParentField, 4)) parentFields.emplace_back(child, value);
    };
    for (std::uint32_t child : {r.left, r.right}) {
        RecordHead c;
        if (child != 0 && file.ReadHead(child, c) && c.parent != pos) mend(child, pos);
    }
    for (const auto& [child, value] : path.staleParents)
        if (!found || child != record.recordPos) mend(child, value);

    // 1. The record, complete on disk before anything names it.
    bool written = disk.WriteAt(bytes.data(), bytes.size(), pos) && (flushes == Flushes::Never || disk.Flush());
    // 2. The parent fields. Cut off here, they name a record the tree does not hold yet, until the next open.
    for (const auto& [at, value] : parentFields)
        written = written && writeLink(static_cast<std::uint64_t>(at) + ParentField, value);
    // 3. The link, in place of the old record's if there was one.
    written = written && writeLink(linkAt, pos);
    if (!written) {
        cause = disk.WriteCause() == FileCause::None ? FileCause::Failed : disk.WriteCause();
        // The level must not claim a solution the file may not hold: the next lookup reads what it does.
        record.Forget();
        // A write cut off half-way may have left a torn link: the next store maps the file afresh.
        mapped = false;
        return false;
    }
    if (r.parent == 0) Put32(header.data() + RootsOffset + 4 * bucket, pos);
    map.Add(pos, pos + length);
    // The record is linked now. A last flush that fails cannot say whether it reached the disk, and says so.
    if (flushes == Flushes::EachStore && !disk.Flush()) cause = FileCause::Unconfirmed;
    record.recordPos = pos;
    record.recordCmp = 0;
    record.bestSolution = reversed;
    record.best = counts;
    return true;
}
