// The program's icon: a box standing on a hexagon, drawn at any size.
#pragma once

#include <QImage>

#include <array>
#include <cstdint>

// The sizes a desktop's icon theme asks for most.
constexpr std::array<std::int32_t, 8> AppIconSizes = {16, 22, 24, 32, 48, 64, 128, 256};

class QPainter;

// Paints the icon into the square from (0, 0) to (size, size) of any paint device: a picture of pixels, or
// a scalable drawing. The lid's lines are left out below 24, where they would only blur.
void PaintAppIcon(QPainter& p, std::int32_t size);

// A square Format_ARGB32 picture of size x size pixels, transparent around the hexagon. Null for a size
// below 8.
QImage DrawAppIcon(std::int32_t size);
