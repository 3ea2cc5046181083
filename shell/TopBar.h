// The main window's controls: the top bar with its boxes and menu button, the status strip and its message band.
#pragma once

#include <QString>
#include <QTimer>

#include <cstdint>
#include <map>

class ControlLayout;
class DialogUnits;
class MainDialog;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMouseEvent;
class QMenu;
class QToolButton;
class QWidget;
class SpinButton;

// Builds the window's controls as children of the window and keeps them: the window wires them to the game.
class TopBar {
public:
    TopBar(MainDialog& window, const DialogUnits& units, const ControlLayout& layout);

    // Creates every control in the order of the window's table, then the menu and its button, and the band
    // that shows the status strip's messages.
    void BuildControls();
    void SetToolTips();

    // The control with this dialog id, or null.
    QWidget* Control(int id) const;
    QLabel* Bar() const { return topBar; }
    QComboBox* CollectionCombo() const { return collectionCombo; }
    QLineEdit* LevelEdit() const { return levelEdit; }
    SpinButton* LevelSpin() const { return levelSpin; }
    QComboBox* PlayerCombo() const { return playerCombo; }
    QMenu* SystemMenu() const { return systemMenu; }
    QToolButton* MenuButton() const { return menuButton; }

    // The message the game last put in the status strip, in full; empty when none shows.
    QString StatusMessage() const { return statusMessage; }
    void ShowStatusMessage(const QString& text) {
        passingTimer.stop();
        statusMessage = text;
        PlaceMessageBand();
    }
    // A word about something done: it goes after a few seconds, or sooner with EndPassingMessage.
    void ShowPassingMessage(const QString& text);
    // The level, collection or player changed: a passing word about the one before goes.
    void EndPassingMessage();
    void ShowScore(const QString& text) {
        scoreText = text;
        PlaceScore();
    }
    // Over the bottom edge of the board area, centred; hidden while there is no message.
    void PlaceMessageBand();
    // The score field shows scoreText, shortened to fit with the whole of it in the tooltip.
    void PlaceScore();

    // Opens the menu of extra commands under its button, its first item chosen (F10, Shift+F10, Menu key).
    void OpenMenuFromKeyboard();
    // Where Tab (forward) or Shift+Tab goes from the focused control: the board and the top bar in a ring.
    QWidget* NextInTabChain(QWidget* from, bool forward) const;
    // A press, double click or release of a mouse button over widget, one of the window's; true when consumed.
    bool HandleClick(QWidget* widget, QMouseEvent* mouse);
    // Keys for a box or the menu button of the top bar while it has the focus; true when consumed.
    bool HandleTopBarControlKey(QKeyEvent* event, QWidget* focused);
    void FocusTopBar();

    bool ReadLevelNumber(std::uint32_t& levelNo) const;
    void WriteLevelNumber(std::uint32_t levelNo);

private:
    void BuildSystemMenu();
    void BuildMessageBand();
    void SetAccessibleNames();

    MainDialog& window;
    const DialogUnits& units;
    const ControlLayout& layout;

    std::map<int, QWidget*> controls;
    QLabel* topBar = nullptr;
    QComboBox* collectionCombo = nullptr;
    QLineEdit* levelEdit = nullptr;
    SpinButton* levelSpin = nullptr;
    QComboBox* playerCombo = nullptr;
    QMenu* systemMenu = nullptr;
    QToolButton* menuButton = nullptr;
    QLabel* messageBand = nullptr;  // shows what the game puts in the status strip
    QString statusMessage;
    QTimer passingTimer;  // runs while the message shown is a passing one
    QString scoreText;
};
