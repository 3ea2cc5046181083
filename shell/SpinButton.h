// The level spin button: two small arrow buttons stacked, reporting each press as a change of -1 or +1.
#pragma once

#include <QWidget>

#include <functional>

class QToolButton;

// Keeps the up-down control's default range, in which the upper arrow asks for -1 and the lower for +1;
// whoever listens reverses the sign when "up" is to mean "next".
class SpinButton : public QWidget {
public:
    explicit SpinButton(QWidget* parent);

    std::function<void(int delta)> onSpin;

    QToolButton* UpArrow() const { return up; }
    QToolButton* DownArrow() const { return down; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* up;
    QToolButton* down;
};
