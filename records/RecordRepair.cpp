// The repair of a record file: every readable record replayed on its key picture and stored afresh.
#include "records/RecordRepair.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "board/Board.h"
#include "records/MoveText.h"
#include "records/PlayerFile.h"
#include "records/RecordCache.h"
#include "records/RecordMap.h"

using namespace recordfile;

namespace {

// Reads the key picture's run-length coded 3-bit symbols into width * height cells: floor, box, target,
// box on target, or solid (a wall or a cell outside the area, which the key does not tell apart).
bool DecodePicture(const std::vector<std::uint8_t>& coded, std::int32_t width, std::int32_t height,
                   std::vector<std::uint8_t>& cells) {
    const auto total = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    cells.clear();
    std::size_t bit = 0;
    const auto next = [&](std::uint8_t& symbol) {
        if (bit + 3 > coded.size() * 8) return false;
        symbol = 0;
        for (int i = 0; i < 3; ++i, ++bit)
            symbol = static_cast<std::uint8_t>(symbol << 1 | ((coded[bit / 8] >> (7 - bit % 8)) & 1));
        return true;
    };
    while (cells.size() < total) {
        std::uint8_t symbol = 0;
        std::uint8_t extra = 0;
        if (!next(symbol)) return false;
        std::size_t count = 1;
        std::uint8_t code = 0;
        switch (symbol) {
        case 0: code = 0; break;
        case 1: code = BoxBit; break;
        case 2: code = TargetBit; break;
        case 3: code = BoxBit | TargetBit; break;
        case 4: code = WallCode; break;
        case 5: code = WallCode; count = 2; break;
        case 6:
            if (!next(extra)) return false;
            code = WallCode;
            count = 6 + extra;
            break;
        default:
            if (!next(extra)) return false;
            count = 3 + extra;
        }
        if (cells.size() + count > total) return false;
        cells.insert(cells.end(), count, code);
    }
    return true;
}

// The key picture as a level: the picture two rows down and one cell in, so that its rows keep their
// parity, in a ring of cells outside it.
std::unique_ptr<Board> PictureLevel(const PositionKey& key) {
    std::vector<std::uint8_t> cells;
    if (key.width <= 0 || key.height <= 0 || key.width > MaxLevelSide || key.height > MaxLevelSide ||
        !DecodePicture(key.picture, key.width, key.height, cells))
        return nullptr;
    auto board = std::make_unique<Board>();
    board->width = key.width + 2;
    board->height = key.height + 3;
    board->cells.assign(static_cast<std::size_t>(board->width) * board->height, OutsideCode);
    for (std::int32_t y = 0; y < key.height; ++y)
        std::copy_n(cells.begin() + static_cast<std::ptrdiff_t>(y) * key.width, key.width,
                    board->cells.begin() + static_cast<std::ptrdiff_t>(y + 2) * board->width + 1);
    if (key.player < 0 || key.player >= key.width * key.height) return nullptr;
    board->personCell = (key.player / key.width + 2) * board->width + key.player % key.width + 1;
    if (board->cells[static_cast<std::size_t>(board->personCell)] & BlockMask) return nullptr;
    board->CountOpenTargets();
    return board;
}

// A record that can still be read, with its level and its solution in playing order.
struct Readable {
    std::unique_ptr<Board> level;
    PositionKey key;
    std::string solution;
};

bool ReadRecord(const DiskFile& disk, std::uint64_t size, const MappedRecord& m, Readable& out) {
    const RecordHead& r = m.head;
    if (r.End(m.offset) > size || r.length == 0 || r.solution == 0) return false;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(r.length) + r.solution);
    if (!disk.ReadAt(bytes.data(), bytes.size(), static_cast<std::uint64_t>(m.offset) + RecordHeadSize)) return false;
    out.key.width = r.width;
    out.key.height = r.height;
    out.key.player = r.player;
    out.key.length = r.length;
    out.key.transform = 0;
    out.key.picture.assign(bytes.begin(), bytes.begin() + r.length);
    out.level = PictureLevel(out.key);
    if (!out.level) return false;
    UnpackMoves(bytes.data() + r.length, r.solution, 0, out.solution);
    return SolvesLevel(*out.level, std::string(out.solution.rbegin(), out.solution.rend()));
}

std::string FreeBackupName(const std::string& path) {
    std::error_code error;
    for (int n = 1; n < 1000; ++n) {
        std::string name = path + ".bak" + (n == 1 ? std::string() : std::to_string(n));
        if (!std::filesystem::exists(name, error) && !error) return name;
    }
    return {};
}

}  // namespace

RepairReport RepairRecordFile(const std::string& path) {
    RepairReport report;
    // Held for writing while it is read, so that no game writes to it meanwhile.
    DiskFile old;
    report.cause = old.Open(path, DiskFile::Access::ReadWrite);
    if (report.cause != FileCause::None) return report;
    Header header{};
    std::uint64_t size = 0;
    RecordMap map;
    if (!old.Size(size) || size < static_cast<std::uint64_t>(HeaderSize) || !old.ReadAt(header.data(), header.size(), 0) ||
        !IsValidHeader(header)) {
        report.cause = FileCause::NotRecordFile;
        return report;
    }
    if (!map.Build(old, header)) {
        report.cause = FileCause::Failed;
        return report;
    }
    std::vector<Readable> readable;
    for (const MappedRecord& m : map.Records()) {
        Readable r;
        if (ReadRecord(old, size, m, r)) readable.push_back(std::move(r));
    }

    // The new file starts from the old header without its roots, and is flushed once when whole.
    const std::string fresh = path + ".repair";
    std::error_code error;
    std::filesystem::remove(fresh, error);
    std::fill(header.begin() + RootsOffset, header.begin() + RootsOffset + 4 * BucketCount, std::uint8_t{0});
    report.cause = DiskFile::Place(fresh, header.data(), header.size());
    if (report.cause != FileCause::None) return report;
    {
        PlayerFile rebuilt;
        if (rebuilt.Open(fresh) != 0) report.cause = rebuilt.Cause() == FileCause::None ? FileCause::Failed : rebuilt.Cause();
        rebuilt.SetFlushes(PlayerFile::Flushes::Never);
        for (Readable& r : readable) {
            if (report.cause != FileCause::None) break;
            RecordCache record;
            record.key = r.key;
            // A second record of one level that is not better is left out, and counted as dropped.
            if (!rebuilt.Store(*r.level, record, r.solution) && rebuilt.Cause() != FileCause::None)
                report.cause = rebuilt.Cause();
        }
        if (report.cause == FileCause::None && !rebuilt.Flush()) report.cause = FileCause::Failed;
        if (report.cause == FileCause::None) {
            RecordMap made;
            if (made.Build(*rebuilt.File(), rebuilt.header)) report.kept = static_cast<int>(made.Records().size());
        }
    }
    report.dropped = static_cast<int>(map.Records().size()) - report.kept;
    if (report.cause != FileCause::None) {
        std::filesystem::remove(fresh, error);
        return report;
    }

    // The old file keeps its name until the new one takes it: a second name for it first, then the new
    // file moved over the first name in one step. Without hard links, a copy serves.
    report.backup = FreeBackupName(path);
    old.Close();
    std::filesystem::create_hard_link(path, report.backup, error);
    if (error) std::filesystem::copy_file(path, report.backup, error);
    if (!error) std::filesystem::rename(fresh, path, error);
    if (error) {
        std::filesystem::remove(fresh, error);
        report.cause = FileCause::Failed;
        report.backup.clear();
    }
    return report;
}
