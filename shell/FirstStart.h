// What a new player sees over the board at the first start: the first look's card and where to begin.
#pragma once

#include <QEvent>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

class BoardView;
class FirstLookCard;
class MainDialog;
class QObject;
class QWidget;
class WindowFit;

// The card over the board and, with more than one collection of the game's own, a button for each under it.
class FirstStart {
public:
    FirstStart(MainDialog& window, const BoardView& view, WindowFit& fit);

    // Creates the card, hidden.
    void Build();
    // The card with these direction keys, grown into a window that holds it; collections are the game's own.
    void Show(const std::array<std::int32_t, 6>& keyBindings, const QStringList& collections);
    bool Shown() const;
    void Dismiss();
    // watched (one of the window's widgets) is about to get an event of this type.
    void DismissOnInput(QObject* watched, QEvent::Type type);
    // The card and the choice placed again after the window changed size.
    void Place();

    // A collection's button was clicked; the card is gone already.
    std::function<void(const QString& path)> onCollection;

private:
    void PlaceFirstChoice();

    MainDialog& window;
    const BoardView& view;
    WindowFit& fit;

    FirstLookCard* firstLook = nullptr;
    // Under the card at a first start: a button for each collection that comes with the game.
    QWidget* firstChoice = nullptr;
};
