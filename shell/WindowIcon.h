// The window's icon: a box standing on a hexagon.
#pragma once

#include <QIcon>
#include <QImage>

// One square picture of the icon, size x size pixels, transparent around the hexagon; null below 8 pixels.
QImage DrawWindowIcon(int size);

// The icon in the sizes that title bars, task switchers and docks ask for. The desktop's own copy of the
// program icon is preferred when one is installed, so the window and its launcher look alike.
QIcon WindowIcon();
