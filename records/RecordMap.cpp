// The walk over all 256 trees of a record file, and the index of the bytes its records claim.
#include "records/RecordMap.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>

#include "records/RecordTree.h"

namespace recordfile {

namespace {

// 64 MiB; a larger file is read one head at a time through FileView.
constexpr std::uint64_t WholeReadLimit = std::uint64_t{64} << 20;

std::string OffsetText(std::uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%u", v);
    return text;
}

}  // namespace

// All state is reset first, so after a failed Build complete stays false and Clear refuses every
// range.
bool RecordMap::Build(const DiskFile& disk, const Header& header) {
    complete = false;
    records.clear();
    damage.clear();
    notes.clear();
    spans.clear();
    reach.clear();
    FileView file{disk, 0};
    if (!disk.Size(file.size)) return false;
    const std::uint64_t size = file.size;
    // The trees are walked in their order, not the file's: a file of a usual size is read whole first, in
    // one pass, rather than a block at every jump.
    std::vector<std::uint8_t> whole;
    if (size <= WholeReadLimit) {
        whole.resize(static_cast<std::size_t>(size));
        if (!disk.ReadAt(whole.data(), whole.size(), 0)) return false;
    }
    const auto readHead = [&](std::uint32_t offset, RecordHead& r) {
        // The whole-file path decodes without its own bounds check. The test before each read
        // keeps offset plus 24 within size.
        if (whole.empty()) return file.ReadHead(offset, r);
        DecodeHead(whole.data() + offset, r);
        return true;
    };
    // Heads that do not overlap fit this many times; more distinct records means heads lying in each other,
    // and the walk stops there rather than read a hostile file byte by byte.
    const std::uint64_t limit = size > static_cast<std::uint64_t>(HeaderSize) ? (size - HeaderSize) / RecordHeadSize : 0;
    std::unordered_set<std::uint32_t> seen;
    struct Pending {
        std::uint32_t offset;
        std::uint32_t parent;
    };
    std::vector<Pending> stack;
    bool stopped = false;
    // Once the limit is hit, the remaining buckets are not walked and complete stays false.
    for (int bucket = 0; bucket < BucketCount && !stopped; ++bucket) {
        const std::uint32_t root = Root(header, static_cast<std::uint32_t>(bucket));
        if (root == 0) continue;
        stack.assign(1, {root, 0});
        while (!stack.empty()) {
            const Pending at = stack.back();
            stack.pop_back();
            const auto where = [&] {
                return at.parent == 0 ? "root of bucket " + std::to_string(bucket) : "link in record " + OffsetText(at.parent);
            };
            // An offset below HeaderSize would point into the header itself.
            if (at.offset < static_cast<std::uint32_t>(HeaderSize) ||
                static_cast<std::uint64_t>(at.offset) + RecordHeadSize > size) {
                damage.push_back({bucket, at.offset, where() + " points to offset " + OffsetText(at.offset) +
                                                         ", outside the records"});
                continue;
            }
            // seen is shared by all buckets, so a record linked from a second tree is reported as
            // a loop there.
            if (!seen.insert(at.offset).second) {
                damage.push_back({bucket, at.offset, where() + " leads back to record " + OffsetText(at.offset) + " (loop)"});
                continue;
            }
            if (records.size() >= limit) {
                damage.push_back({bucket, at.offset, "more records than the file can hold: records lie in each other"});
                stopped = true;
                break;
            }
            MappedRecord record;
            record.offset = at.offset;
            record.treeParent = at.parent;
            record.bucket = bucket;
            if (!readHead(at.offset, record.head)) return false;
            const RecordHead& r = record.head;
            const auto name = [&] { return "record " + OffsetText(at.offset); };
            // A record that runs past the end is still kept, and its links are still followed.
            if (r.End(at.offset) > size) damage.push_back({bucket, at.offset, name() + " runs past the end of the file"});
            // A wrong parent field goes to notes, not damage, because lookups go only down the
            // left and right links.
            if (r.parent != at.parent)
                notes.push_back({bucket, at.offset, name() + " names parent " + OffsetText(r.parent) + " but hangs below " +
                                                         (at.parent == 0 ? std::string("the bucket root") : OffsetText(at.parent))});
            const auto belongs = static_cast<int>(Bucket(r.width, r.height, r.length));
            // A lookup for this key searches another tree and never finds the record, so the
            // mismatch counts as damage.
            if (belongs != bucket)
                damage.push_back({bucket, at.offset, name() + " belongs to bucket " + std::to_string(belongs)});
            // Right is pushed before left so that left is popped first, giving a depth-first,
            // left-before-right order.
            if (r.right != 0) stack.push_back({r.right, at.offset});
            if (r.left != 0) stack.push_back({r.left, at.offset});
            records.push_back(record);
        }
    }
    struct Claimed {
        Span span;
        int bucket;
    };
    std::vector<Claimed> claimed;
    claimed.reserve(records.size());
    for (const MappedRecord& record : records)
        claimed.push_back({{record.offset, record.head.End(record.offset)}, record.bucket});
    // Starts are distinct, since seen admits each offset only once.
    std::sort(claimed.begin(), claimed.end(), [](const Claimed& a, const Claimed& b) { return a.span.start < b.span.start; });
    // A record starting inside another: a write to either may change the other.
    Span furthest{0, 0};
    spans.reserve(claimed.size());
    for (const Claimed& c : claimed) {
        if (c.span.start < furthest.end)
            damage.push_back({c.bucket, c.span.start, "record " + OffsetText(c.span.start) + " lies inside record " +
                                                          OffsetText(furthest.start)});
        if (c.span.end > furthest.end) furthest = c.span;
        spans.push_back(c.span);
    }
    Index();
    // Damage alone leaves the map complete; only a walk stopped by the limit makes Clear refuse.
    complete = !stopped;
    return true;
}

// Rebuilds reach as prefix data over spans, in O(n).
void RecordMap::Index() {
    reach.clear();
    reach.reserve(spans.size());
    for (const Span& span : spans) {
        reach.push_back(reach.empty() ? Reach{} : reach.back());
        Extend(span);
    }
}

// Keeps the two largest ends, so that Clear can pass over the owner and still see the furthest
// other span.
void RecordMap::Extend(const Span& span) {
    Reach& r = reach.back();
    if (span.end > r.first.end) {
        r.second = r.first;
        r.first = span;
    } else if (span.end > r.second.end) {
        r.second = span;
    }
}

// Example with spans [1280,1320) and [1320,1400): Clear(1280, 1290, 10) is true because the only
// span covering it is the owner's, while Clear(0, 1290, 10) is false.
bool RecordMap::Clear(std::uint32_t owner, std::uint64_t at, std::uint64_t count) const {
    if (!complete) return false;
    const std::uint64_t end = at + count;
    // Records starting within the bytes.
    auto i = std::lower_bound(spans.begin(), spans.end(), at, [](const Span& s, std::uint64_t v) { return s.start < v; });
    for (auto j = i; j != spans.end() && j->start < end; ++j)
        if (j->start != owner) return false;
    // Records starting before them and reaching into them: of the two reaching furthest, one may be owner.
    if (i == spans.begin()) return true;
    const Reach& r = reach[static_cast<std::size_t>(i - spans.begin()) - 1];
    const Span& other = r.first.start != owner ? r.first : r.second;
    return other.end <= at;
}

void RecordMap::Add(std::uint32_t offset, std::uint64_t end) {
    const Span span{offset, end};
    // Appending past the last start updates reach in constant time. Any other offset needs a
    // sorted insert, or a widened end for an existing start, and then a full Index.
    if (spans.empty() || offset > spans.back().start) {
        spans.push_back(span);
        reach.push_back(reach.empty() ? Reach{} : reach.back());
        Extend(span);
        return;
    }
    const auto at = std::lower_bound(spans.begin(), spans.end(), offset,
                                     [](const Span& s, std::uint64_t v) { return s.start < v; });
    if (at != spans.end() && at->start == offset) at->end = std::max(at->end, end);
    else spans.insert(at, span);
    Index();
}

}  // namespace recordfile
