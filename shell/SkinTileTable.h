// Which tile of the skin shows which tile code: the cell content, the play mode and the animation frame.
#pragma once

#include <array>
#include <cstdint>

struct TilePos {
    std::int32_t column = 0;
    std::int32_t row = 0;
    bool operator==(const TilePos&) const = default;
};

// Tile codes the painter produces. Codes 1 to 16 are walls; frames add 0 to 3 to a frame base.
namespace TileCode {
constexpr std::int32_t Wall = 1;
constexpr std::int32_t LastWall = 16;
constexpr std::int32_t Box = 17;
constexpr std::int32_t BoxOnTarget = 18;
constexpr std::int32_t Person = 19;
constexpr std::int32_t PersonOnTarget = 20;
constexpr std::int32_t Floor = 21;
constexpr std::int32_t Target = 22;
constexpr std::int32_t BoxFrames = 24;
constexpr std::int32_t BoxOnTargetFrames = 28;
constexpr std::int32_t PersonFrames = 32;
constexpr std::int32_t PersonOnTargetFrames = 36;
constexpr std::int32_t Count = 40;
}  // namespace TileCode

using TileTable = std::array<TilePos, TileCode::Count>;

// The table every skin shares. Codes that are never produced (0 and 23) show the floor.
TileTable MakeTileTable();
