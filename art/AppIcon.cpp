// Draws the program's icon: a slate hexagon with a target ring and an amber box on it.
#include "art/AppIcon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

void PaintAppIcon(QPainter& p, std::int32_t size) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Everything is laid out on a grid of 100 units.
    p.scale(size / 100.0, size / 100.0);

    // A pointy-topped hexagon as tall as the icon, with softened corners.
    const double half = 50 * std::sqrt(3.0) / 2 - 2;
    const QPointF corners[6] = {{50, 2}, {50 + half, 26}, {50 + half, 74}, {50, 98}, {50 - half, 74}, {50 - half, 26}};
    QPainterPath hexagon;
    for (int i = 0; i < 6; ++i) {
        const QPointF prev = corners[(i + 5) % 6], next = corners[(i + 1) % 6], v = corners[i];
        const QPointF a = v + (prev - v) * 0.12, b = v + (next - v) * 0.12;
        if (i == 0) {
            hexagon.moveTo(a);
        } else {
            hexagon.lineTo(a);
        }
        hexagon.quadTo(v, b);
    }
    hexagon.closeSubpath();
    QLinearGradient slate(0, 0, 0, 100);
    slate.setColorAt(0, QColor(0x4e6a9a));
    slate.setColorAt(1, QColor(0x23314f));
    p.setPen(QPen(QColor(0x17203a), 3));
    p.setBrush(slate);
    p.drawPath(hexagon);

    // The target the box is about to cover.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x3cc7b4), 4));
    p.drawEllipse(QPointF(50, 54), 31, 31);

    // The box, with a shadow, a lid band and a tab.
    QRadialGradient shadow(QPointF(54, 72), 30);
    shadow.setColorAt(0, QColor(0, 0, 0, 130));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawEllipse(QPointF(54, 72), 30, 14);
    const QRectF box(29, 29, 42, 42);
    QLinearGradient amber(box.topLeft(), box.bottomLeft());
    amber.setColorAt(0, QColor(0xffc46e));
    amber.setColorAt(1, QColor(0xe3741a));
    p.setPen(QPen(QColor(0x8a420b), 3));
    p.setBrush(amber);
    p.drawRoundedRect(box, 7, 7);
    if (size >= 24) {
        p.setPen(QPen(QColor(0xb65a10), 3));
        p.drawLine(QPointF(33, 43), QPointF(67, 43));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xb65a10));
        p.drawRoundedRect(QRectF(44, 50, 12, 6), 2, 2);
    }
    p.restore();
}

QImage DrawAppIcon(std::int32_t size) {
    if (size < 8) return {};
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    PaintAppIcon(p, size);
    p.end();
    return icon;
}
