// The four skins the game ships for its user slots, drawn tile by tile on the skin's 4 x 7 grid at any tile size.
#pragma once

#include <QImage>
#include <QString>

#include <array>
#include <cstdint>

enum class SkinTheme {
    Classic,   // flat colours, no smoothing, sixteen-colour table
    Workshop,  // dark slate floor, wooden walls and crates
    Daylight,  // light floor, slate walls, amber boxes: the everyday skin
    Stone,     // sandstone floor, cobbled walls, cube boxes, for dense screens
};

struct SkinDesign {
    std::int32_t slot;  // 1 to 4, the key F5 to F8
    const char* name;
    SkinTheme theme;
    std::int32_t tileWidth;   // even, so that half a tile is a whole pixel
    std::int32_t tileHeight;  // a multiple of four, so that the quarter-tile overlap is a whole pixel
};

constexpr std::int32_t SkinColumns = 4;
constexpr std::int32_t SkinRows = 7;

const std::array<SkinDesign, 4>& UserSkinDesigns();

// "f_skin1.bmp" to "f_skin4.bmp": the names the game looks for beside its program file.
QString SkinFileName(std::int32_t slot);

// The whole 4 x 7 bitmap of a theme at any tile size, white where no tile is drawn. Classic skins are
// Format_Indexed8, the others Format_RGB32. Null when the tile size cannot tile the board exactly
// (HexTileMask::Fits).
QImage DrawSkin(SkinTheme theme, std::int32_t tileWidth, std::int32_t tileHeight);
// The bitmap of one of our user skins, at its design's tile size.
QImage DrawSkin(const SkinDesign& design);

// Writes every user skin into folder, which must exist. Answers how many files were written.
std::int32_t WriteUserSkins(const QString& folder);
