// The Options dialog: its controls, the exchange with its fields, the skin file choice and what OK stores.
#include "shell/OptionsDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "play/PlayController.h"
#include "shell/DialogUnits.h"
#include "shell/Settings.h"

namespace {

// Keys into the controls map, so Control(id) can find each widget. Index k of the two skin arrays
// is slot k + 1, which the dialog labels F(k + 5).
constexpr int SkinEditIds[4] = {1015, 1017, 1019, 1021};
constexpr int BrowseIds[4] = {1016, 1018, 1020, 1022};
constexpr int LoadPlayerId = 1023;
constexpr int ShowHintsId = 1032;
// Index i is also the radio's id in its button group and the value autoSelect holds when that
// radio is checked.
constexpr int AutoSelectIds[3] = {1029, 1030, 1031};
constexpr int AutoSaveId = 1033;
constexpr int PushAddsMoveId = 1034;
constexpr int WheelUndoId = 1035;
constexpr int WheelRedoId = 1036;
constexpr int LeftMouseId = 1006;
constexpr int RightMouseId = 1007;
constexpr int MiddleMouseId = 1008;
constexpr int MouseSupportId = 1037;
constexpr int ZoomBoardId = 1038;
constexpr int SmoothMotionId = 1039;

// A list's item index is the role index that is stored. The left list has only the first three
// items, so a stored leftButton of 3 or 4 is shown with nothing selected.
constexpr const char* ButtonRoles[5] = {"Select/Move person", "Show pushable (targets only)",
                                        "Show pushable (always)", "Undo", "Redo"};

// A check box with its dialog id and its top-left corner in dialog units. Every box gets the same
// 140 by 10 size.
struct CheckItem {
    int id;
    const char* text;
    int x, y;
};
constexpr CheckItem Checks[] = {
    {LoadPlayerId, "Load last player on start", 7, 74},
    {ShowHintsId, "Show hints (toggle with F9)", 7, 86},
    {MouseSupportId, "Mouse support (disable for kids)", 7, 98},
    {ZoomBoardId, "Zoom the board with the window", 7, 110},
    {AutoSaveId, "Autosave moves on exit", 150, 74},
    {PushAddsMoveId, "Count push as push + move", 150, 86},
    {WheelUndoId, "Use mouse wheel for undo", 150, 98},
    {WheelRedoId, "Use mouse wheel for redo", 150, 110},
    // Below the lists, left of the buttons.
    {SmoothMotionId, "Smooth motion", 7, 172},
};

struct ListSpec {
    int id;
    const char* label;
    int roles;  // the left button offers only the first three roles
    int y;
};
constexpr ListSpec Lists[] = {
    {LeftMouseId, "Left mouse:", 3, 124},
    {RightMouseId, "Right mouse:", 5, 139},
    {MiddleMouseId, "Middle mouse:", 5, 154},
};

// Turns a bool setting into the 0 or 1 a check box field holds.
int ToInt(bool value) { return value ? 1 : 0; }

// Reading gives Checked 1, PartiallyChecked 2 and Unchecked 0. Writing clamps first, so a stored 7
// is shown unchecked and the field itself becomes 0. Only a 2 turns on tristate, so an ordinary
// box never cycles through the in-between state.
void ExchangeCheck(Exchange direction, QWidget* control, std::int32_t& value) {
    auto* box = static_cast<QCheckBox*>(control);
    if (direction == Exchange::FromControls) {
        const Qt::CheckState state = box->checkState();
        value = state == Qt::Checked ? 1 : state == Qt::PartiallyChecked ? 2 : 0;
        return;
    }
    if (value < 0 || value > 2) value = 0;
    box->setTristate(value == 2);
    box->setCheckState(value == 0 ? Qt::Unchecked : value == 1 ? Qt::Checked : Qt::PartiallyChecked);
}

// An index outside the items becomes -1, which shows no selection. For example, leftButton 4
// against three items shows an empty list, and reading it back then gives -1.
void ExchangeList(Exchange direction, QWidget* control, std::int32_t& value) {
    auto* list = static_cast<QComboBox*>(control);
    if (direction == Exchange::FromControls) {
        value = list->currentIndex();
        return;
    }
    list->setCurrentIndex(value >= 0 && value < list->count() ? value : -1);
}

void ExchangeText(Exchange direction, QWidget* control, QString& value) {
    auto* edit = static_cast<QLineEdit*>(control);
    if (direction == Exchange::FromControls)
        value = edit->text();
    else
        edit->setText(value);
}

}  // namespace

// All positions go through DialogUnits, so the layout scales with the dialog's font. The fixed 276
// by 186 size keeps every hard-coded rectangle inside the window.
OptionsDialog::OptionsDialog(QWidget* parent, QFileDialog::Options fileDialogOptions)
    : QDialog(parent), fileDialogOptions(fileDialogOptions) {
    const DialogUnits units(*this);
    setWindowTitle(QStringLiteral("Options"));
    setFixedSize(units.Size(276, 186));

    // Each skin row sits 16 units below the one before, from y 7 for F5 down to y 55 for F8.
    for (int k = 0; k < 4; ++k) {
        const int y = 7 + 16 * k;
        auto* label = new QLabel(QStringLiteral("F%1 - skin:").arg(k + 5), this);
        label->setGeometry(units.Rect(7, y + 2, 36, 8));
        auto* edit = new QLineEdit(this);
        edit->setGeometry(units.Rect(45, y, 170, 12));
        label->setBuddy(edit);
        edit->setAccessibleName(QStringLiteral("Skin file for F%1").arg(k + 5));
        controls[SkinEditIds[k]] = edit;
        auto* browse = new QPushButton(QStringLiteral("Browse"), this);
        browse->setAccessibleName(QStringLiteral("Browse for the skin of F%1").arg(k + 5));
        // Without this, a focused Browse button would become the default, and Enter would open a
        // file dialog instead of pressing OK.
        browse->setAutoDefault(false);
        browse->setGeometry(units.Rect(219, y - 1, 50, 14));
        // The controls are read into the fields first because the final ToControls rewrites every
        // control. Without that read, edits made elsewhere in the dialog would be replaced by the
        // old field values.
        connect(browse, &QPushButton::clicked, this, [this, k] {
            ExchangeData(Exchange::FromControls);
            BrowseSkin(k + 5, skinFile[static_cast<std::size_t>(k)]);
            ExchangeData(Exchange::ToControls);
        });
        controls[BrowseIds[k]] = browse;
    }

    for (const CheckItem& check : Checks) {
        auto* box = new QCheckBox(QString::fromLatin1(check.text), this);
        box->setGeometry(units.Rect(check.x, check.y, 140, 10));
        // The in-between state only shows a stored 2; once the user clicks, the box has two states again.
        connect(box, &QCheckBox::clicked, box, [box] { box->setTristate(false); });
        controls[check.id] = box;
    }
    // Two names say less than the options do now; their tooltips say what each does and does not.
    controls.at(ShowHintsId)->setToolTip(
        QStringLiteral("Marks where the chosen person can walk and where the chosen box can be pushed.\n"
                       "F3's hint, the solver's next push, works whether this is on or off."));
    controls.at(AutoSaveId)->setToolTip(
        QStringLiteral("Every level keeps its moves in progress whether this is on or off.\n"
                       "On, the moves of the level in play are also stored with the settings at exit\n"
                       "and played again from there at the next start."));

    // The radios are children of the group box, so their rectangles are measured from the group's
    // corner, not the dialog's.
    auto* group = new QGroupBox(QStringLiteral("Pushable autoselection"), this);
    group->setGeometry(units.Rect(178, 121, 91, 45));
    auto* radios = new QButtonGroup(this);
    constexpr const char* RadioTexts[3] = {"No autoselect", "Only on target", "Autoselect always"};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(QString::fromLatin1(RadioTexts[i]), group);
        radio->setGeometry(units.Rect(6, 10 + 11 * i, 82, 10));
        radios->addButton(radio, i);
        controls[AutoSelectIds[i]] = radio;
    }

    // Each list's height is raised to its size hint so that small dialog units cannot clip the
    // combo box. The accessible name is the label without its colon, for example "Left mouse".
    for (const ListSpec& check : Lists) {
        auto* label = new QLabel(QString::fromLatin1(check.label), this);
        label->setGeometry(units.Rect(7, check.y + 2, 54, 8));
        auto* list = new QComboBox(this);
        for (int role = 0; role < check.roles; ++role) list->addItem(QString::fromLatin1(ButtonRoles[role]));
        QRect rect = units.Rect(62, check.y, 110, 12);
        rect.setHeight(std::max(rect.height(), list->sizeHint().height()));
        list->setGeometry(rect);
        label->setBuddy(list);
        list->setAccessibleName(QString::fromLatin1(check.label).remove(':'));
        controls[check.id] = list;
    }

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    ok->setGeometry(units.Rect(164, 170, 50, 14));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // OK and Cancel are in the map as well, so Control can return them.
    controls[1] = ok;
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setGeometry(units.Rect(219, 170, 50, 14));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    controls[2] = cancel;
}

// Fields only: the controls are first filled from the fields on the first show, so Fill must come
// before the dialog is shown. Bool settings become 0 or 1. Fill sets neither zoomBoard nor
// smoothMotion.
void OptionsDialog::Fill(const PlaySettings& settings, const std::array<QString, 4>& skinFname,
                         std::int32_t storedLoadPlayer) {
    skinFile = skinFname;
    loadPlayer = storedLoadPlayer;
    showHints = ToInt(settings.showPushHints);
    autoSelect = settings.autoSelectPushable;
    leftButton = settings.leftMouse;
    middleButton = settings.middleMouse;
    rightButton = settings.rightMouse;
    autoSave = settings.autoSave;
    pushAddsMove = ToInt(settings.pushAddsMove);
    wheelUndo = ToInt(settings.wheelUndo);
    wheelRedo = ToInt(settings.wheelRedo);
    mouseSupport = ToInt(settings.mouseSupport);
}

// Runs through the fields in the order the header lists them, both ways, so that loading and
// saving stay symmetrical.
void OptionsDialog::ExchangeData(Exchange direction) {
    for (int k = 0; k < 4; ++k) ExchangeText(direction, controls.at(SkinEditIds[k]), skinFile[static_cast<std::size_t>(k)]);
    ExchangeCheck(direction, controls.at(LoadPlayerId), loadPlayer);
    ExchangeCheck(direction, controls.at(ShowHintsId), showHints);

    // If no radio is checked, autoSelect is read back as -1.
    if (direction == Exchange::FromControls) {
        autoSelect = -1;
        for (int i = 0; i < 3; ++i)
            if (static_cast<QRadioButton*>(controls.at(AutoSelectIds[i]))->isChecked()) autoSelect = i;
    } else {
        // An exclusive group cannot show no choice, so it lets go while the buttons are set.
        auto* group = static_cast<QRadioButton*>(controls.at(AutoSelectIds[0]))->group();
        group->setExclusive(false);
        // An autoSelect of -1, or any value above 2, leaves all three radios unchecked.
        for (int i = 0; i < 3; ++i) static_cast<QRadioButton*>(controls.at(AutoSelectIds[i]))->setChecked(i == autoSelect);
        group->setExclusive(true);
    }

    ExchangeCheck(direction, controls.at(AutoSaveId), autoSave);
    ExchangeCheck(direction, controls.at(PushAddsMoveId), pushAddsMove);
    ExchangeCheck(direction, controls.at(WheelUndoId), wheelUndo);
    ExchangeCheck(direction, controls.at(WheelRedoId), wheelRedo);
    ExchangeList(direction, controls.at(LeftMouseId), leftButton);
    ExchangeList(direction, controls.at(RightMouseId), rightButton);
    ExchangeList(direction, controls.at(MiddleMouseId), middleButton);
    ExchangeCheck(direction, controls.at(MouseSupportId), mouseSupport);
    ExchangeCheck(direction, controls.at(ZoomBoardId), zoomBoard);
    ExchangeCheck(direction, controls.at(SmoothMotionId), smoothMotion);
}

// Starts at the current name when there is one. ExistingFile allows only a file that already
// exists. A cancelled dialog, or one with an empty selection, leaves fileName as it was.
void OptionsDialog::BrowseSkin(int n, QString& fileName) {
    QFileDialog dialog(this, QString::asprintf("Select skin for F%d", n));
    dialog.setOptions(fileDialogOptions);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("Skin files (*.bmp)"));
    if (!fileName.isEmpty()) dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted) return;
    const QStringList chosen = dialog.selectedFiles();
    if (!chosen.isEmpty()) fileName = chosen.first();
}

// Starts from the controller's current settings, so any setting the dialog does not show keeps its
// value.
SkinChanges OptionsDialog::Apply(PlayController& controller, std::array<QString, 4>& skinFname,
                                 std::int32_t currentSkinSlot) const {
    PlaySettings s = controller.View().settings;
    WriteSetting(Setting::LoadPlayer, loadPlayer);

    // Computed before s.pushAddsMove is overwritten below. Taken any later, it would always
    // compare the new value with itself.
    const bool pushAddsMoveChanged = (pushAddsMove != 0) != s.pushAddsMove;
    s.wheelUndo = wheelUndo != 0;
    s.autoSelectPushable = autoSelect;
    s.wheelRedo = wheelRedo != 0;
    s.showPushHints = showHints != 0;
    s.rightMouse = rightButton;
    s.leftMouse = leftButton;
    s.middleMouse = middleButton;
    s.autoSave = autoSave;
    s.mouseSupport = mouseSupport != 0;
    s.pushAddsMove = pushAddsMove != 0;
    // The controller takes the whole set before anything is written to the store.
    controller.ApplySettings(s);

    // An unchanged way of counting moves is not stored; every other option of the dialog is.
    if (pushAddsMoveChanged) WriteSetting(Setting::PushAddsMove, s.pushAddsMove);
    WriteSetting(Setting::WheelUndo, s.wheelUndo);
    WriteSetting(Setting::WheelRedo, s.wheelRedo);
    WriteSetting(Setting::ShowPushHints, s.showPushHints);
    WriteSetting(Setting::AutoSelectPushable, s.autoSelectPushable);
    WriteSetting(Setting::LeftMouse, s.leftMouse);
    WriteSetting(Setting::MiddleMouse, s.middleMouse);
    WriteSetting(Setting::RightMouse, s.rightMouse);
    WriteSetting(Setting::AutoSave, s.autoSave);
    WriteSetting(Setting::MouseSupport, s.mouseSupport);
    // These two go only to the store, never into s, because they belong to the window rather than
    // the controller.
    WriteSetting(Setting::ZoomBoard, zoomBoard != 0);
    WriteSetting(Setting::SmoothMotion, smoothMotion != 0);

    SkinChanges changes;
    // Unchanged names are skipped. A changed name in the current slot is asked to reload, and any
    // other changed slot is forgotten. With slot 2 current and slots 2 and 4 changed, the result
    // is reloadSlot 2 and forget[3] true. A currentSkinSlot of 0 matches no slot, so every change
    // goes to forget.
    for (int slot = 4; slot >= 1; --slot) {
        const auto k = static_cast<std::size_t>(slot - 1);
        if (skinFile[k] == skinFname[k]) continue;
        // The caller's array is updated in place, so it matches what was just written to the
        // store.
        skinFname[k] = skinFile[k];
        WriteSetting(Setting::SkinFiles[k], skinFname[k]);
        if (slot == currentSkinSlot)
            changes.reloadSlot = slot;
        else
            changes.forget[k] = true;
    }

    return changes;
}

// Uses find rather than at, so an unknown id gives null instead of throwing.
QWidget* OptionsDialog::Control(int id) const {
    auto it = controls.find(id);
    return it == controls.end() ? nullptr : it->second;
}

// Fills the controls from the fields only the first time the dialog is shown. Later shows keep
// whatever the controls display.
void OptionsDialog::showEvent(QShowEvent* event) {
    if (!initialised) {
        initialised = true;
        ExchangeData(Exchange::ToControls);
    }
    QDialog::showEvent(event);
}

// Only OK reads the controls into the fields. Cancel goes to reject, which does not read them.
void OptionsDialog::accept() {
    ExchangeData(Exchange::FromControls);
    QDialog::accept();
}
