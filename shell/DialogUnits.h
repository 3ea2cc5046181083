// Dialog units: the font-relative measure that the window's dialogs are laid out in.
#pragma once

#include <QRect>
#include <QSize>

class QFontMetrics;
class QWidget;

// Gives a dialog the window's small font and converts its dialog-unit rectangles to pixels, so the dialogs
// keep their proportions whatever the screen's font size.
class DialogUnits {
public:
    explicit DialogUnits(QWidget& dialog);

    QRect Rect(int x, int y, int width, int height) const;
    QSize Size(int width, int height) const;

    // The font's mean character width in pixels as dialog units count it: the width of the 52 letters A to Z
    // and a to z, over 26, plus one, halved.
    static int AverageCharWidth(const QFontMetrics& metrics);

private:
    int unitX = 6;   // the font's average character width
    int unitY = 13;  // and its height, in pixels
};
