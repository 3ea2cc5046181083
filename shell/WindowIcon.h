// The window's icon: the program's own icon, a box standing on a hexagon.
#pragma once

#include <QIcon>

// The icon in the sizes that title bars, task switchers and docks ask for, drawn as the desktop icon is.
// The desktop's installed copy is preferred when there is one, so the window and its launcher look alike.
QIcon WindowIcon();
