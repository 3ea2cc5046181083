// The top bar's collection and player boxes: their lists (the collection in play, the recent ones and the
// game's own; the player in play and the others of the data folder) and what choosing an item does.
#pragma once

#include <QString>

class MainDialog;
class QComboBox;

class ChoiceBoxes {
public:
    explicit ChoiceBoxes(MainDialog& window) : window(window) {}

    // The boxes as the top bar built them; choosing an item works from then on.
    void Attach(QComboBox* collections, QComboBox* players);

    // The collection box's list: the collection in play under currentName, the recent ones, the game's own
    // collections, and "Open collection...".
    void FillCollectionList(const QString& currentName);
    // The player box: the player in play, the other players of the data folder, a new player, another file.
    void FillPlayerList(const QString& currentName);
    // Opens the player box's list: the players of the data folder, a new player, another record file.
    void OpenPlayerList();

private:
    void OnCollectionChosen(int index);
    void OnPlayerChosen(int index);
    // Asks the new player's name and makes the record file in the data folder.
    void NewPlayer();

    MainDialog& window;
    QComboBox* collectionCombo = nullptr;
    QComboBox* playerCombo = nullptr;
};
