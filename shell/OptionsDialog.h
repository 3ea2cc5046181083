// The Options dialog: skin files, start-up, hint, counting, wheel and mouse-button options.
#pragma once

#include <QDialog>
#include <QFileDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <map>

class PlayController;
struct PlaySettings;

// What confirmed skin file changes ask of the window's skin slots.
struct SkinChanges {
    // The current slot's file changed: select it again from its file (SelectSkin with -slot). 0: none.
    std::int32_t reloadSlot = 0;
    // Slots whose file changed while not current: drop their bitmap so the next selection reads the file.
    std::array<bool, 4> forget{};
};

// Which way a data exchange runs.
enum class Exchange { ToControls, FromControls };

class OptionsDialog : public QDialog {
    Q_OBJECT

public:
    explicit OptionsDialog(QWidget* parent = nullptr, QFileDialog::Options fileDialogOptions = {});

    // The dialog's fields, exchanged with the controls in this order. Check boxes hold 0, 1 or 2 (2 is shown
    // as neither checked nor unchecked); the radio group and the three lists hold the selected index, -1 for
    // none.
    std::array<QString, 4> skinFile;
    std::int32_t loadPlayer = 0;
    std::int32_t showHints = 0;
    std::int32_t autoSelect = -1;
    std::int32_t autoSave = 0;
    std::int32_t pushAddsMove = 0;
    std::int32_t wheelUndo = 0;
    std::int32_t wheelRedo = 0;
    std::int32_t leftButton = -1;
    std::int32_t rightButton = -1;
    std::int32_t middleButton = -1;
    std::int32_t mouseSupport = 0;
    // The window's own option, not the controller's: the board scales with the window.
    std::int32_t zoomBoard = 0;
    // The window's own option too: pieces slide from cell to cell.
    std::int32_t smoothMotion = 0;

    // Takes the fields from the window's copies of the settings; loadPlayer is read from the store.
    void Fill(const PlaySettings& settings, const std::array<QString, 4>& skinFname, std::int32_t storedLoadPlayer);

    // A check box value outside 0 to 2 is shown unchecked and becomes 0; a choice outside a list or the radio
    // group is shown as no choice.
    void ExchangeData(Exchange direction);

    // Lets the user choose a skin file for key Fn; fileName changes only when the choice is confirmed.
    void BrowseSkin(int n, QString& fileName);

    // After OK: writes loadPlayer, copies the options back into the controller's settings, writes
    // pushAddsMove only when it changed, the other options always, then each changed skin file name from
    // slot 4 down to slot 1; updates the controller's mouseDisabled. currentSkinSlot is 0 for the built-in
    // skin, 1 to 4 for a user slot.
    SkinChanges Apply(PlayController& controller, std::array<QString, 4>& skinFname, std::int32_t currentSkinSlot) const;

    // The control with this dialog id, or null.
    QWidget* Control(int id) const;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QFileDialog::Options fileDialogOptions;
    std::map<int, QWidget*> controls;
    bool initialised = false;
};
