// Every reading of a key picture's coded bytes that codes back to them.
#include "records/KeyPicture.h"

#include <unordered_set>

#include "board/Board.h"
#include "board/PositionKey.h"

namespace {

class Reader {
public:
    Reader(const std::vector<std::uint8_t>& coded, std::size_t total, std::int32_t width, std::int32_t height,
           std::size_t limit)
        : coded(coded), bits(coded.size() * 8), total(total), width(width), height(height), limit(limit) {}

    KeyReadings Run() {
        cells.reserve(total);
        Read();
        readings.complete = !gaveUp;
        return std::move(readings);
    }

private:
    // A hostile record may code a long row of lone outside cells, each of which doubles the readings; the
    // count of steps bounds the work whatever the bytes are.
    static constexpr std::size_t StepLimit = 1 << 18;

    bool Symbol(std::size_t at, std::uint8_t& symbol) const {
        if (at + 3 > bits) return false;
        symbol = 0;
        for (std::size_t i = at; i < at + 3; ++i)
            symbol = static_cast<std::uint8_t>(symbol << 1 | ((coded[i / 8] >> (7 - i % 8)) & 1));
        return true;
    }

    bool Done() const { return gaveUp || readings.pictures.size() >= limit; }

    // One symbol's reading: the next bit, and the cells it adds.
    struct Step {
        std::size_t next;
        std::size_t count;
        std::uint8_t code;
    };

    // The n-th reading of the symbol at bit at; false when there is no such reading.
    bool Alternative(std::size_t at, int n, Step& step) const {
        std::uint8_t symbol = 0;
        std::uint8_t extra = 0;
        if (!Symbol(at, symbol)) return false;
        static constexpr std::uint8_t Single[] = {0, BoxBit, TargetBit, BoxBit | TargetBit, WallCode};
        if (symbol <= 4) {
            step = {at + 3, 1, Single[symbol]};
            return n == 0;
        }
        if (symbol == 5) {
            // A run of five solid cells codes as 5 4, which read one symbol at a time would be three.
            if (n == 0) step = {at + 3, 2, WallCode};
            else if (n == 1 && Symbol(at + 3, extra) && extra == 4) step = {at + 6, 5, WallCode};
            else return false;
            return true;
        }
        if (symbol == 6 && n == 0) {
            step = {at + 3, 1, OutsideCode};
            return true;
        }
        if (n != (symbol == 6 ? 1 : 0) || !Symbol(at + 3, extra)) return false;
        step = symbol == 6 ? Step{at + 6, 6 + std::size_t{extra}, WallCode} : Step{at + 6, 3 + std::size_t{extra}, 0};
        return true;
    }

    // A depth-first walk over the readings, with its own stack: a picture may code a hundred thousand
    // symbols. A place in the bytes with a count of cells from which no reading fills the picture is
    // remembered, so that it is not walked again.
    void Read() {
        struct Frame {
            std::size_t at;
            std::size_t base;  // cells before this symbol
            int tried = 0;
            bool filled = false;
        };
        std::vector<Frame> stack{{0, 0}};
        while (!stack.empty() && !Done()) {
            Frame& f = stack.back();
            const std::uint64_t state = static_cast<std::uint64_t>(f.at) * (total + 1) + f.base;
            bool leave = false;
            if (f.tried == 0) {
                if (++steps > StepLimit) {
                    gaveUp = true;
                    break;
                }
                if (f.base == total) {
                    f.filled = Finish(f.at);
                    leave = true;
                } else if (dead.count(state) != 0) {
                    leave = true;
                }
            }
            Step step{};
            if (!leave) {
                cells.resize(f.base);
                if (Alternative(f.at, f.tried++, step)) {
                    if (f.base + step.count <= total) {
                        cells.insert(cells.end(), step.count, step.code);
                        stack.push_back({step.next, f.base + step.count});
                    }
                    continue;
                }
                if (!f.filled) dead.insert(state);
            }
            const bool filled = f.filled;
            stack.pop_back();
            if (!stack.empty()) stack.back().filled = stack.back().filled || filled;
        }
    }

    // The bytes must end with this reading: what is left of the last byte is zero bits.
    bool Finish(std::size_t at) {
        if (bits - at >= 8) return false;
        for (std::size_t i = at; i < bits; ++i)
            if ((coded[i / 8] >> (7 - i % 8)) & 1) return false;
        poskey::KeyShape shape = poskey::ShapeOf(cells, width, height);
        poskey::EncodeShape(shape);
        if (shape.key == coded) readings.pictures.push_back(cells);
        return true;
    }

    const std::vector<std::uint8_t>& coded;
    const std::size_t bits;
    const std::size_t total;
    const std::int32_t width;
    const std::int32_t height;
    const std::size_t limit;
    std::vector<std::uint8_t> cells;
    std::unordered_set<std::uint64_t> dead;
    std::size_t steps = 0;
    bool gaveUp = false;
    KeyReadings readings;
};

}  // namespace

KeyReadings ReadKeyPicture(const std::vector<std::uint8_t>& coded, std::int32_t width, std::int32_t height,
                           std::size_t limit) {
    if (width <= 0 || height <= 0 || width > MaxLevelSide || height > MaxLevelSide || coded.empty()) return {};
    const std::size_t total = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Every symbol codes at most 13 cells, so bytes too few for the picture need no reading at all.
    if (coded.size() * 8 / 3 * 13 < total) return {};
    return Reader(coded, total, width, height, limit).Run();
}
