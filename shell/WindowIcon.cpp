// The window's icon, drawn by the same code as the icons installed for the desktop.
#include "shell/WindowIcon.h"

#include <QPixmap>

#include "art/AppIcon.h"

QIcon WindowIcon() {
    QIcon drawn;
    for (const std::int32_t size : AppIconSizes) drawn.addPixmap(QPixmap::fromImage(DrawAppIcon(size)));
    return QIcon::fromTheme(QStringLiteral("zelvorin"), drawn);
}
