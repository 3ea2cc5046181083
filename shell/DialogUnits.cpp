// Dialog units to pixels: a quarter of the average character width across, an eighth of its height down.
#include "shell/DialogUnits.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

namespace {
int Scale(int units, int pixelsPerChar, int unitsPerChar) {
    return (units * pixelsPerChar + unitsPerChar / 2) / unitsPerChar;
}
}  // namespace

DialogUnits::DialogUnits(QWidget& dialog) {
    QFont font = QApplication::font();
    font.setPointSize(8);
    dialog.setFont(font);
    const QFontMetrics metrics(font);
    unitX = std::max(1, metrics.averageCharWidth());
    unitY = std::max(1, metrics.height());
}

QRect DialogUnits::Rect(int x, int y, int width, int height) const {
    const int left = Scale(x, unitX, 4);
    const int top = Scale(y, unitY, 8);
    return QRect(left, top, Scale(x + width, unitX, 4) - left, Scale(y + height, unitY, 8) - top);
}

QSize DialogUnits::Size(int width, int height) const { return Rect(0, 0, width, height).size(); }
