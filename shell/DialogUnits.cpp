// Dialog units to pixels: a quarter of the font's mean letter width across, an eighth of its height down.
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

int DialogUnits::AverageCharWidth(const QFontMetrics& metrics) {
    // The mean over the 52 letters, rounded up at the half, not the font's own average: the font's figure
    // often comes out a pixel narrower, and dialogs laid out in these units then clip their labels.
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
}

DialogUnits::DialogUnits(QWidget& dialog) {
    QFont font = QApplication::font();
    font.setPointSize(8);
    dialog.setFont(font);
    const QFontMetrics metrics(font);
    unitX = std::max(1, AverageCharWidth(metrics));
    unitY = std::max(1, metrics.height());
}

QRect DialogUnits::Rect(int x, int y, int width, int height) const {
    const int left = Scale(x, unitX, 4);
    const int top = Scale(y, unitY, 8);
    return QRect(left, top, Scale(x + width, unitX, 4) - left, Scale(y + height, unitY, 8) - top);
}

QSize DialogUnits::Size(int width, int height) const { return Rect(0, 0, width, height).size(); }
