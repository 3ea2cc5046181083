// Small pictures of whole levels for the level browser.
#pragma once

#include <QImage>
#include <QSize>

class Board;

// The level's cells drawn as hexagons, as large as fits in size and centred, on a transparent ground.
// Every skin of ours is a bitmap made for one tile size, and shrinking it blurs a level into mud, so the
// picture is a clean drawing of its own in the colours of the everyday skin. ratio is the screen's
// device-pixel ratio; the image is that much larger and says so.
QImage DrawLevelThumbnail(const Board& level, QSize size, qreal ratio);
