// The repair of a record file: every readable record copied byte for byte into new trees.
#include "records/RecordRepair.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "board/Board.h"
#include "records/KeyPicture.h"
#include "records/MoveText.h"
#include "records/RecordMap.h"
#include "records/RecordTree.h"

using namespace recordfile;

namespace {

// A file read from end to end to find records behind a damaged header is read whole; a larger one is not
// looked at.
constexpr std::uint64_t ScanLimit = std::uint64_t{256} << 20;

// A record as the old file holds it, and what the repair learned of it.
struct Found {
    std::uint32_t offset = 0;
    RecordHead head;
    std::vector<std::uint8_t> picture;
    std::vector<std::uint8_t> packed;
    // The key picture as a level, when one of its readings is solved by the record; none when the record
    // could not be judged, which keeps it as it is.
    std::unique_ptr<Board> level;
    MoveCounts counts;
};

enum class Verdict { Solves, Unjudged, Broken };

// The picture's cells two rows down and one cell in, in a ring of cells outside it, so that its rows keep
// their parity; null when the person does not stand on an open cell.
std::unique_ptr<Board> PictureLevel(const std::vector<std::uint8_t>& cells, const RecordHead& r) {
    auto board = std::make_unique<Board>();
    board->width = r.width + 2;
    board->height = r.height + 3;
    board->cells.assign(static_cast<std::size_t>(board->width) * board->height, OutsideCode);
    for (std::int32_t y = 0; y < r.height; ++y)
        std::copy_n(cells.begin() + static_cast<std::ptrdiff_t>(y) * r.width, r.width,
                    board->cells.begin() + static_cast<std::ptrdiff_t>(y + 2) * board->width + 1);
    board->personCell = (r.player / r.width + 2) * board->width + r.player % r.width + 1;
    if (board->cells[static_cast<std::size_t>(board->personCell)] & BlockMask) return nullptr;
    board->CountOpenTargets();
    return board;
}

Verdict Judge(Found& f) {
    const RecordHead& r = f.head;
    if (r.length == 0 || r.solution == 0 || r.width == 0 || r.height == 0 || r.player >= r.width * r.height)
        return Verdict::Broken;
    const KeyReadings readings = ReadKeyPicture(f.picture, r.width, r.height);
    std::string moves;
    UnpackMoves(f.packed.data(), static_cast<std::int32_t>(f.packed.size()), 0, moves);
    const std::string reversed(moves.rbegin(), moves.rend());
    for (const std::vector<std::uint8_t>& cells : readings.pictures) {
        std::unique_ptr<Board> level = PictureLevel(cells, r);
        if (!level) continue;
        if (const std::optional<MoveCounts> counts = SolutionCounts(*level, reversed)) {
            f.level = std::move(level);
            f.counts = *counts;
            return Verdict::Solves;
        }
    }
    // A reading no game could have written means no level has this key, so no lookup can reach the record.
    return readings.complete ? Verdict::Broken : Verdict::Unjudged;
}


bool SamePicture(const Found& a, const Found& b) {
    return a.head.width == b.head.width && a.head.height == b.head.height && a.picture == b.picture;
}

// Two judged records of one picture belong to one level when the person of one can walk to the other's.
bool SameLevel(const Found& a, const Found& b) {
    if (!a.level || !b.level || !SamePicture(a, b)) return false;
    if (a.head.player == b.head.player) return true;
    const std::int32_t w = a.head.width;
    const auto index = [&](std::int32_t cell) { return (cell / w + 2) * (w + 2) + cell % w + 1; };
    return a.level->WalkDistance(index(a.head.player), index(b.head.player), false) >= 0;
}

// The order of the trees: the key's numbers, its bytes, then the person's cell, as a lookup compares them.
// Records of one picture left after merging stand in different areas, where a lookup goes by the cell too.
int Compare(const Found& a, const Found& b) {
    const std::int64_t differences[5] = {
        static_cast<std::int64_t>(a.head.length) - b.head.length,
        static_cast<std::int64_t>(a.head.width) * a.head.height - static_cast<std::int64_t>(b.head.width) * b.head.height,
        static_cast<std::int64_t>(a.head.width) - b.head.width,
        static_cast<std::int64_t>(a.head.height) - b.head.height,
        0,
    };
    for (std::int64_t d : differences)
        if (d != 0) return d < 0 ? -1 : 1;
    const auto mismatch = std::mismatch(a.picture.begin(), a.picture.end(), b.picture.begin(), b.picture.end());
    if (mismatch.first != a.picture.end() && mismatch.second != b.picture.end())
        return *mismatch.first < *mismatch.second ? -1 : 1;
    return a.head.player < b.head.player ? -1 : 1;
}

// Reads the record at offset whole; false on a read error. A record whose bytes run past the end is left
// with no bytes: it cannot be read.
bool ReadFound(const DiskFile& disk, std::uint64_t size, std::uint32_t offset, const RecordHead& head, Found& f) {
    f.offset = offset;
    f.head = head;
    if (head.End(offset) > size) return true;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(head.length) + head.solution);
    if (!bytes.empty() && !disk.ReadAt(bytes.data(), bytes.size(), static_cast<std::uint64_t>(offset) + RecordHeadSize))
        return false;
    f.picture.assign(bytes.begin(), bytes.begin() + head.length);
    f.packed.assign(bytes.begin() + head.length, bytes.end());
    return true;
}

// The records found by reading the file from its first record on, for a file whose roots cannot be
// trusted. A stretch that is not a record is stepped over a byte at a time.
bool ScanRecords(const DiskFile& disk, std::uint64_t size, std::vector<Found>& found) {
    if (size > ScanLimit) return true;
    std::vector<std::uint8_t> whole(static_cast<std::size_t>(size));
    if (!disk.ReadAt(whole.data(), whole.size(), 0)) return false;
    std::uint64_t at = HeaderSize;
    while (at + RecordHeadSize <= size) {
        RecordHead r;
        DecodeHead(whole.data() + at, r);
        Found f;
        f.offset = static_cast<std::uint32_t>(at);
        f.head = r;
        if (r.End(f.offset) <= size && r.length > 0 && r.solution > 0 && r.width > 0 && r.height > 0 &&
            r.width <= MaxLevelSide && r.height <= MaxLevelSide && r.player < r.width * r.height &&
            r.length <= (3 * static_cast<std::uint64_t>(r.width) * r.height + 7) / 8) {
            const auto* p = whole.data() + at + RecordHeadSize;
            f.picture.assign(p, p + r.length);
            f.packed.assign(p + r.length, p + r.length + r.solution);
            if (Judge(f) == Verdict::Solves) {
                at = r.End(f.offset);
                found.push_back(std::move(f));
                continue;
            }
        }
        ++at;
    }
    return true;
}

std::string FreeBackupName(const std::string& path) {
    std::error_code error;
    for (int n = 1; n < 1000; ++n) {
        std::string name = path + ".bak" + (n == 1 ? std::string() : std::to_string(n));
        if (!std::filesystem::exists(name, error) && !error) return name;
    }
    return {};
}

// The new file's bytes: the header with the new roots, then every kept record in the order given, its
// links set to the new trees and everything else as it was.
std::vector<std::uint8_t> Rebuild(Header header, std::vector<const Found*> kept) {
    std::fill(header.begin() + RootsOffset, header.begin() + RootsOffset + 4 * BucketCount, std::uint8_t{0});
    struct Node {
        const Found* record;
        std::uint32_t offset = 0;
        std::uint32_t left = 0, right = 0, parent = 0;  // node indexes + 1; 0 none
    };
    std::vector<Node> nodes;
    nodes.reserve(kept.size());
    std::uint32_t roots[BucketCount] = {};
    std::uint64_t end = HeaderSize;
    for (const Found* f : kept) {
        const std::uint32_t bucket = Bucket(f->head.width, f->head.height, f->head.length);
        nodes.push_back({f, static_cast<std::uint32_t>(end)});
        end += RecordHeadSize + f->picture.size() + f->packed.size();
        const auto self = static_cast<std::uint32_t>(nodes.size());
        if (roots[bucket] == 0) {
            roots[bucket] = self;
            continue;
        }
        for (std::uint32_t at = roots[bucket];;) {
            Node& n = nodes[at - 1];
            std::uint32_t& child = Compare(*f, *n.record) < 0 ? n.left : n.right;
            if (child == 0) {
                child = self;
                nodes.back().parent = at;
                break;
            }
            at = child;
        }
    }
    const auto offsetOf = [&](std::uint32_t node) { return node == 0 ? 0u : nodes[node - 1].offset; };
    for (std::uint32_t b = 0; b < BucketCount; ++b) Put32(header.data() + RootsOffset + 4 * b, offsetOf(roots[b]));
    std::vector<std::uint8_t> bytes(header.begin(), header.end());
    bytes.reserve(static_cast<std::size_t>(end));
    for (const Node& n : nodes) {
        RecordHead r = n.record->head;
        r.left = offsetOf(n.left);
        r.right = offsetOf(n.right);
        r.parent = offsetOf(n.parent);
        std::uint8_t head[RecordHeadSize];
        EncodeHead(r, head);
        bytes.insert(bytes.end(), head, head + RecordHeadSize);
        bytes.insert(bytes.end(), n.record->picture.begin(), n.record->picture.end());
        bytes.insert(bytes.end(), n.record->packed.begin(), n.record->packed.end());
    }
    return bytes;
}

// The checked bytes of a header as a new file has them; the rest (the player's number, the time, the
// roots) is kept.
Header MendedHeader(const Header& damaged) {
    Header header = damaged;
    const Header fresh = NewHeader(0);
    std::copy(fresh.begin(), fresh.begin() + 6, header.begin());  // magic and version
    std::copy(fresh.begin() + 16, fresh.begin() + 24, header.begin() + 16);
    return header;
}

}  // namespace

RepairReport RepairRecordFile(const std::string& path, RepairDrops drops) { return RepairRecordFile(path, drops, {}); }

RepairReport RepairRecordFile(const std::string& path, RepairDrops drops, const RepairHooks& hooks) {
    RepairReport report;
    // Held for writing until the new file has taken its name, so that no game writes to it meanwhile.
    DiskFile old;
    report.cause = old.Open(path, DiskFile::Access::ReadWrite);
    if (report.cause != FileCause::None) return report;
    DiskFile::RemoveLeftovers(path, RepairTag);
    if (hooks.reading) hooks.reading(old);
    Header header{};
    std::uint64_t size = 0;
    if (!old.Size(size)) {
        report.cause = FileCause::Failed;
        return report;
    }
    if (size < static_cast<std::uint64_t>(HeaderSize) || size > OffsetLimit) {
        report.cause = FileCause::NotRecordFile;
        return report;
    }
    if (!old.ReadAt(header.data(), header.size(), 0)) {
        report.cause = FileCause::Failed;
        return report;
    }

    std::vector<Found> found;
    if (IsValidHeader(header)) {
        RecordMap map;
        if (!map.Build(old, header)) {
            report.cause = FileCause::Failed;
            return report;
        }
        for (const MappedRecord& m : map.Records()) {
            Found f;
            if (!ReadFound(old, size, m.offset, m.head, f)) {
                report.cause = FileCause::Failed;
                return report;
            }
            found.push_back(std::move(f));
        }
    } else {
        // Nothing but the header's checked bytes tells a record file; when the records behind a damaged
        // header are in the format, nothing else can bring them back.
        if (!ScanRecords(old, size, found)) {
            report.cause = FileCause::Failed;
            return report;
        }
        if (found.empty()) {
            report.cause = FileCause::NotRecordFile;
            return report;
        }
        header = MendedHeader(header);
        report.headerRebuilt = true;
    }

    // Judged in the order the trees were walked, so that of two equal records of one level the one a lookup
    // met first stays.
    std::vector<const Found*> kept;
    for (Found& f : found) {
        const Verdict verdict = report.headerRebuilt ? Verdict::Solves : Judge(f);
        if (verdict == Verdict::Broken) {
            ++report.dropped;
            continue;
        }
        const auto twin = std::find_if(kept.begin(), kept.end(), [&](const Found* k) { return SameLevel(*k, f); });
        if (twin == kept.end()) {
            kept.push_back(&f);
            continue;
        }
        ++report.merged;
        if (Better(f.counts, (*twin)->counts)) *twin = &f;
    }
    report.kept = static_cast<int>(kept.size());
    if (drops == RepairDrops::Refused && report.dropped > 0) {
        report.dropsRefused = true;
        report.cause = FileCause::Damaged;
        return report;
    }

    // The records keep the order they had in the file, and are put into the new trees in that order: a
    // file that only ever grew at its end gets its own bytes back.
    std::sort(kept.begin(), kept.end(), [](const Found* a, const Found* b) { return a->offset < b->offset; });
    const std::vector<std::uint8_t> bytes = Rebuild(header, kept);
    DiskFile fresh;
    std::string freshName;
    report.cause = fresh.CreateBeside(path, RepairTag, freshName);
    if (report.cause != FileCause::None) return report;
    std::error_code error;
    if (!fresh.WriteAt(bytes.data(), bytes.size(), 0) || !fresh.Flush()) {
        report.cause = fresh.WriteCause() == FileCause::None ? FileCause::Failed : fresh.WriteCause();
        fresh.Close();
        std::filesystem::remove(freshName, error);
        return report;
    }

    // The old file keeps its name until the new one takes it: a second name for it first, then the new
    // file moved over the first name in one step, the old file still locked. Without hard links, a copy
    // serves. A system that refuses to rename over an open file gets it closed first.
    if (hooks.replacing) hooks.replacing();
    report.backup = FreeBackupName(path);
    if (report.backup.empty()) error = std::make_error_code(std::errc::file_exists);
    if (!error) {
        std::filesystem::create_hard_link(path, report.backup, error);
        if (error) {
            error.clear();
            std::filesystem::copy_file(path, report.backup, error);
        }
    }
    if (!error) {
        std::filesystem::rename(freshName, path, error);
        if (error) {
            error.clear();
            fresh.Close();
            old.Close();
            std::filesystem::rename(freshName, path, error);
        }
    }
    if (error) {
        fresh.Close();
        std::error_code ignored;
        std::filesystem::remove(freshName, ignored);
        if (!report.backup.empty()) std::filesystem::remove(report.backup, ignored);
        report.cause = FileCause::Failed;
        report.backup.clear();
        return report;
    }
    DiskFile::FlushFolder(path);
    return report;
}
