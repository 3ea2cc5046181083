// Two stacked arrow buttons that repeat while held, like the platform's up-down control.
#include "shell/SpinButton.h"

#include <QToolButton>

namespace {
QToolButton* MakeArrow(QWidget* parent, Qt::ArrowType arrow) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    // The game keeps the focus on its top bar; the arrows must not take it away.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
}  // namespace

SpinButton::SpinButton(QWidget* parent)
    : QWidget(parent), up(MakeArrow(this, Qt::UpArrow)), down(MakeArrow(this, Qt::DownArrow)) {
    setFocusPolicy(Qt::NoFocus);
    QObject::connect(up, &QToolButton::clicked, this, [this] {
        if (onSpin) onSpin(-1);
    });
    QObject::connect(down, &QToolButton::clicked, this, [this] {
        if (onSpin) onSpin(+1);
    });
}

void SpinButton::resizeEvent(QResizeEvent*) {
    const int half = height() / 2;
    up->setGeometry(0, 0, width(), half);
    down->setGeometry(0, half, width(), height() - half);
}
