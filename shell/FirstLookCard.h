// The card that greets a new player over the board: the goal, the six direction keys and the mouse.
#pragma once

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>

// Drawn over the board of the window it belongs to; the mouse goes through it to the board, so a click on
// a cell both dismisses it and plays. The window hides it at the first key or click.
class FirstLookCard : public QWidget {
public:
    explicit FirstLookCard(QWidget* parent);

    // The six direction keys in Direction order (left, right, up-left, down-left, up-right, down-right).
    void SetKeys(const std::array<std::int32_t, 6>& keyBindings);
    // Centres the card on the board's area; when that is too small it may cover the bars around it too, but
    // never more than bounds (the window's client area), where it shrinks to fit.
    void PlaceIn(const QRect& area, const QRect& bounds);

    // Room at the card's foot, under its words, for widgets laid over it (where to begin); 0 for none.
    void SetFoot(int height);
    // The card's size when nothing squeezes it: the board's area the window should offer it.
    QSize NaturalSize() const;
    // The goal of the game in one line, as the card shows it.
    static QString Goal();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<QString, 6> keys;
    int foot = 0;
};
