// Draws the window's icon at any size: a dark hexagon tile with a wooden box on it.
#include "shell/WindowIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

QImage DrawWindowIcon(int size) {
    if (size < 8) return {};
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 64 x 64 grid and scaled, so every size has the same proportions.
    p.scale(size / 64.0, size / 64.0);

    // A hexagon with flat sides left and right, like the game's tiles, touching the top and bottom edges.
    const double halfWidth = 32 * std::sqrt(3.0) / 2;
    QPainterPath hexagon;
    hexagon.moveTo(32, 1);
    hexagon.lineTo(32 + halfWidth, 16.5);
    hexagon.lineTo(32 + halfWidth, 47.5);
    hexagon.lineTo(32, 63);
    hexagon.lineTo(32 - halfWidth, 47.5);
    hexagon.lineTo(32 - halfWidth, 16.5);
    hexagon.closeSubpath();
    p.setPen(QPen(QColor(0x1d3b36), 2));
    p.setBrush(QColor(0x2f6f64));
    p.drawPath(hexagon);

    // The box: a square crate with a dark frame; small sizes leave out the planks, which would only blur.
    const QRectF box(17, 17, 30, 30);
    p.setPen(QPen(QColor(0x5a3410), 2.5));
    p.setBrush(QColor(0xd7953f));
    p.drawRect(box);
    if (size >= 24) {
        p.setPen(QPen(QColor(0x8a5420), 2.5));
        p.drawLine(box.topLeft() + QPointF(3, 3), box.bottomRight() - QPointF(3, 3));
        p.drawLine(box.topLeft() + QPointF(0, 10), box.topRight() + QPointF(0, 10));
        p.drawLine(box.bottomLeft() - QPointF(0, 10), box.bottomRight() - QPointF(0, 10));
    }
    p.end();
    return image;
}

QIcon WindowIcon() {
    QIcon drawn;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) drawn.addPixmap(QPixmap::fromImage(DrawWindowIcon(size)));
    return QIcon::fromTheme(QStringLiteral("zelvorin"), drawn);
}
