// What a new player sees over the board at the first start: the first look's card and where to begin.
#include "shell/FirstStart.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QWidget>

#include <algorithm>

#include "records/Collection.h"
#include "shell/BoardView.h"
#include "shell/FirstLookCard.h"
#include "shell/GamePaths.h"
#include "shell/GameText.h"
#include "shell/MainDialog.h"
#include "shell/Settings.h"
#include "shell/WindowFit.h"

FirstStart::FirstStart(MainDialog& window, const BoardView& view, WindowFit& fit) : window(window), view(view), fit(fit) {}

void FirstStart::Build() { firstLook = new FirstLookCard(&window); }

void FirstStart::Show(const std::array<std::int32_t, 6>& keyBindings, const QStringList& collections) {
    firstLook->SetKeys(keyBindings);
    // With more than one collection of its own, the game lets a new player choose where to begin.
    if (collections.size() >= 2 && !firstChoice) {
        firstChoice = new QWidget(&window);
        firstChoice->setObjectName(QStringLiteral("firstChoice"));
        auto* row = new QHBoxLayout(firstChoice);
        row->setContentsMargins(0, 0, 0, 0);
        for (const QString& path : collections) {
            Collection levels;
            levels.Load(PathToGame(path));
            const QString name = levels.DisplayName().empty() ? QFileInfo(path).completeBaseName() : FromGameText(levels.DisplayName());
            auto* button = new QPushButton(name, firstChoice);
            button->setFocusPolicy(Qt::NoFocus);
            QObject::connect(button, &QPushButton::clicked, &window, [this, path] {
                Dismiss();
                onCollection(path);
            });
            row->addWidget(button);
        }
    }
    // The choice sits in the card's foot, under its words, so it covers neither the board nor the counters.
    firstLook->SetFoot(firstChoice ? firstChoice->sizeHint().height() + 12 : 0);
    fit.MakeRoomForFirstLook(firstLook->NaturalSize());
    firstLook->PlaceIn(ToQRect(view.Area()), window.rect());
    firstLook->show();
    firstLook->raise();
    if (!firstChoice) return;
    PlaceFirstChoice();
    firstChoice->show();
    firstChoice->raise();
}

void FirstStart::PlaceFirstChoice() {
    // In the card's foot, centred; a card squeezed by a small window keeps the choice over its lower edge.
    const QSize size = firstChoice->sizeHint();
    const QRect card = firstLook->geometry();
    const int left = std::clamp(card.center().x() - size.width() / 2, 0, std::max(0, window.width() - size.width()));
    const int top = std::max(card.top(), card.bottom() - size.height() - 10);
    firstChoice->setGeometry(left, top, size.width(), size.height());
}

bool FirstStart::Shown() const { return firstLook->isVisible(); }

void FirstStart::Dismiss() {
    firstLook->hide();
    if (firstChoice) firstChoice->hide();
    if (!window.SettingsCleared()) WriteSetting(Setting::FirstLookSeen, true);
}

void FirstStart::DismissOnInput(QObject* watched, QEvent::Type type) {
    // A click on a collection's button under the card is that button's to handle.
    const bool onChoice =
        firstChoice && (watched == firstChoice || firstChoice->isAncestorOf(static_cast<QWidget*>(watched)));
    if (firstLook->isVisible() && !onChoice &&
        (type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick))
        Dismiss();
}

void FirstStart::Place() {
    if (firstLook->isVisible()) firstLook->PlaceIn(ToQRect(view.Area()), window.rect());
    if (firstChoice && firstChoice->isVisible()) PlaceFirstChoice();
}
