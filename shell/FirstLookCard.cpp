// The first-start card: a panel with the goal, a hexagon ringed by the direction keys, and the mouse's use.
#include "shell/FirstLookCard.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "shell/HelpDialog.h"

namespace {

// The card's size at its natural scale, in pixels.
constexpr int CardWidth = 380;
// The card's height without its foot; NaturalSize and painting add foot to it.
constexpr int CardHeight = 300;

}  // namespace

FirstLookCard::FirstLookCard(QWidget* parent) : QWidget(parent) {
    // Mouse events pass through to the board beneath, and the card takes no focus, so keys stay
    // with the window; it starts hidden.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("firstLookCard"));
    hide();
}

void FirstLookCard::SetFoot(int height) {
    // A negative height counts as no foot; the repaint is needed because the drawn frame grows
    // with the foot.
    foot = std::max(0, height);
    update();
}

QSize FirstLookCard::NaturalSize() const { return QSize(CardWidth, CardHeight + foot); }

QString FirstLookCard::Goal() { return QStringLiteral("Push every box onto a target."); }

void FirstLookCard::SetKeys(const std::array<std::int32_t, 6>& keyBindings) {
    // Stores display names rather than key codes, in the same direction order as the bindings.
    for (std::size_t d = 0; d < keys.size(); ++d) keys[d] = HelpKeyName(keyBindings[d]);
    update();
}

void FirstLookCard::PlaceIn(const QRect& area, const QRect& bounds) {
    // Each side is capped by the natural size and by bounds less 8 pixels, with a floor of 1. For
    // bounds 300 wide at x 0: w is 292, a centre at x 100 gives left -46, which is clamped to 0,
    // while the largest left allowed is 8.
    const int w = std::max(1, std::min(CardWidth, bounds.width() - 8));
    const int h = std::max(1, std::min(CardHeight + foot, bounds.height() - 8));
    QRect card(area.center().x() - w / 2, area.center().y() - h / 2, w, h);
    card.moveLeft(std::clamp(card.left(), bounds.left(), bounds.right() + 1 - w));
    card.moveTop(std::clamp(card.top(), bounds.top(), bounds.bottom() + 1 - h));
    setGeometry(card);
}

void FirstLookCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Everything is laid out for the natural size and scaled down as a whole in a small window.
    const int fullHeight = CardHeight + foot;
    // The smaller ratio keeps the proportions: a 190 by 150 widget with no foot gives 0.5, and the
    // translation centres the scaled card in whatever room is left over.
    const double scale = std::min(width() / double(CardWidth), height() / double(fullHeight));
    painter.translate((width() - CardWidth * scale) / 2, (height() - fullHeight * scale) / 2);
    painter.scale(scale, scale);

    const QColor ink(32, 32, 40);
    painter.setPen(QPen(QColor(60, 60, 80), 2));
    painter.setBrush(QColor(255, 252, 240, 240));
    // Inset by one pixel so the 2-pixel pen is not clipped at the widget's edge.
    painter.drawRoundedRect(QRectF(1, 1, CardWidth - 2, fullHeight - 2), 14, 14);

    QFont title = font();
    title.setPointSizeF(title.pointSizeF() * 1.35);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(ink);
    painter.drawText(QRectF(10, 14, CardWidth - 20, 30), Qt::AlignCenter, Goal());

    // The person's hexagon with the six keys where they lead.
    const QPointF centre(CardWidth / 2.0, 148);
    const double radius = 40;
    QPolygonF hexagon;
    for (int i = 0; i < 6; ++i) {
        // Starting at 30 degrees and stepping by 60 puts a corner at top and bottom, so the six
        // edges face 0, 60, 120, 180, 240 and 300 degrees, the angles the keys are drawn at.
        const double angle = std::numbers::pi / 6 + i * std::numbers::pi / 3;
        hexagon << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    painter.setPen(QPen(ink, 2));
    painter.setBrush(QColor(230, 222, 200));
    painter.drawPolygon(hexagon);
    painter.setBrush(QColor(150, 40, 40));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(centre, 13, 13);

    // Screen angles of the six directions in Direction order: left, right, up-left, down-left, up-right,
    // down-right.
    constexpr double Degrees[6] = {180, 0, 240, 120, 300, 60};
    QFont keyFont = font();
    keyFont.setBold(true);
    painter.setFont(keyFont);
    for (std::size_t d = 0; d < 6; ++d) {
        // Screen y grows downward, which is why 240 degrees points up-left and 60 points
        // down-right.
        const double angle = Degrees[d] * std::numbers::pi / 180;
        const QPointF unit(std::cos(angle), std::sin(angle));
        painter.setPen(QPen(ink, 2));
        // A short stroke from just outside the hexagon toward the key cap, which sits further out
        // at radius + 44.
        painter.drawLine(centre + unit * (radius + 4), centre + unit * (radius + 22));
        const QPointF at = centre + unit * (radius + 44);
        // A direction with no usable name shows a question mark instead of an empty cap.
        const QString name = keys[d].isEmpty() ? QStringLiteral("?") : keys[d];
        // Caps are at least 30 wide and otherwise fit the name with 7 pixels of padding on each
        // side.
        const double w = std::max(30.0, painter.fontMetrics().horizontalAdvance(name) + 14.0);
        const QRectF cap(at.x() - w / 2, at.y() - 14, w, 28);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(cap, 5, 5);
        painter.drawText(cap, Qt::AlignCenter, name);
    }

    painter.setFont(font());
    painter.setPen(ink);
    painter.drawText(QRectF(10, 240, CardWidth - 20, 22), Qt::AlignCenter,
                     QStringLiteral("Click a cell to walk, drag a box to push it."));
    painter.setPen(QColor(90, 90, 100));
    painter.drawText(QRectF(10, 264, CardWidth - 20, 22), Qt::AlignCenter,
                     QStringLiteral("Any key or click starts; F1 shows the keys and this card again."));
}
