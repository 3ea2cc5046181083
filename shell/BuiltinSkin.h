// The skin the game carries itself, drawn pixel by pixel: 96 x 196, sixteen colours, tiles of 24 x 28.
#pragma once

#include <QImage>

#include <cstdint>

constexpr std::int32_t BuiltinSkinWidth = 96;
constexpr std::int32_t BuiltinSkinHeight = 196;

// A Format_Indexed8 picture whose colour table holds the sixteen standard colours, black first, white last.
QImage MakeBuiltinSkin();

// The built-in skin with tiles of tileWidth x tileHeight, in Format_RGB32, each pixel the nearest of its own
// tile. Tiles of an even width and a height divisible by four fit together without seams. Null when the size
// is not positive.
QImage BuiltinSkinAt(std::int32_t tileWidth, std::int32_t tileHeight);
