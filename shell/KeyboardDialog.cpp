// Key capture for the six direction keys, and the names the edits show for them.
#include "shell/KeyboardDialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "play/Commands.h"

#include "shell/DialogUnits.h"
#include "shell/KeyMap.h"
#include "shell/Settings.h"

namespace {

constexpr int VkTab = 0x09;
constexpr int VkReturn = 0x0D;
constexpr int VkEscape = 0x1B;

// Edit positions in dialog units, Direction order: left, right, up-left, down-left, up-right, down-right.
constexpr int EditPositions[6][2] = {{18, 25}, {78, 25}, {30, 7}, {30, 43}, {64, 7}, {64, 43}};

// Keys other than letters and digits that give a character of their own.
struct KeyChar {
    int virtualKey;
    char character;
};
constexpr KeyChar KeyChars[] = {
    {0x20, ' '},  {0x6A, '*'}, {0x6B, '+'}, {0x6D, '-'},  {0x6E, '.'}, {0x6F, '/'},
    {0xBA, ';'},  {0xBB, '='}, {0xBC, ','}, {0xBD, '-'},  {0xBE, '.'}, {0xBF, '/'},
    {0xC0, '`'},  {0xDB, '['}, {0xDC, '\\'}, {0xDD, ']'}, {0xDE, '\''},
};

// What a command does, as far as the first colon or semicolon of its help: enough to say what a key is for.
QString CommandGist(const CommandEntry& command) {
    const std::string help = command.help;
    return QString::fromStdString(help.substr(0, help.find_first_of(":;")));
}

}  // namespace

QString KeyName(int virtualKey) {
    if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z'))
        return QString(QChar(virtualKey));
    if (virtualKey >= 0x60 && virtualKey <= 0x69) return QString(QChar('0' + virtualKey - 0x60));  // keypad digits
    for (const KeyChar& key : KeyChars)
        if (key.virtualKey == virtualKey) return QString(QChar(key.character));
    return {};
}

KeyboardDialog::KeyboardDialog(QWidget* parent) : QDialog(parent) {
    const DialogUnits units(*this);
    setWindowTitle(QStringLiteral("Keyboard configuration"));
    // Taller than the six edits need by the two lines that say why a key was refused.
    setFixedSize(units.Size(116, 97));

    for (int i = 0; i < 6; ++i) {
        auto* edit = new QLineEdit(this);
        edit->setAlignment(Qt::AlignCenter);
        // Text comes only from captured keys; pasting or dropping into the edit would show a key that is
        // not bound.
        edit->setReadOnly(true);
        edit->setGeometry(units.Rect(EditPositions[i][0], EditPositions[i][1], 20, 12));
        edit->installEventFilter(this);
        // The edits stand where their directions point and carry no label, so a screen reader needs a name.
        constexpr const char* Directions[6] = {"left", "right", "up-left", "down-left", "up-right", "down-right"};
        edit->setAccessibleName(QStringLiteral("Key for %1").arg(QString::fromLatin1(Directions[i])));
        controls[FirstEditId + i] = edit;
    }

    refusal = new QLabel(this);
    refusal->setWordWrap(true);
    refusal->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    refusal->setGeometry(units.Rect(4, 58, 108, 17));
    controls[RefusalId] = refusal;

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    ok->setGeometry(units.Rect(7, 78, 50, 14));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    controls[1] = ok;
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setGeometry(units.Rect(60, 78, 50, 14));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    controls[2] = cancel;

    // The first edit, not a button, holds the focus when the dialog opens, so a key press binds at once.
    controls.at(FirstEditId)->setFocus();
}

void KeyboardDialog::showEvent(QShowEvent* event) {
    for (int i = 5; i >= 0; --i)
        static_cast<QLineEdit*>(controls.at(FirstEditId + i))->setText(KeyName(keys[static_cast<std::size_t>(i)]));
    QDialog::showEvent(event);
}

bool KeyboardDialog::eventFilter(QObject* watched, QEvent* event) {
    // Key presses reach an edit only while it has the keyboard focus.
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    for (int i = 0; i < 6; ++i) {
        QWidget* edit = controls.at(FirstEditId + i);
        if (watched != edit) continue;
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        const int virtualKey = VirtualKeyFromQt(keyEvent->key(), keyEvent->modifiers());
        // Tab, Enter and Escape keep their dialog meaning: next control, OK, Cancel.
        if (virtualKey == VkTab || virtualKey == VkReturn || virtualKey == VkEscape) return false;
        // A key without a code of its own binds nothing, and the edit still never sees it.
        if (virtualKey == 0) return true;
        // A key that runs a command would stop running it, or walk as well: the edit keeps its key.
        if (const CommandEntry* command = CommandForKey({virtualKey, false, false})) {
            refusal->setText(QStringLiteral("%1 is the key of: %2")
                                 .arg(QString::fromStdString(KeyChordName({virtualKey, false, false})), CommandGist(*command)));
            return true;
        }
        refusal->clear();
        keys[static_cast<std::size_t>(i)] = virtualKey;
        static_cast<QLineEdit*>(edit)->setText(KeyName(virtualKey));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

int KeyboardDialog::StoreChanged(std::array<std::int32_t, 6>& keyBindings) const {
    int changed = 0;
    for (std::size_t i = 6; i-- > 0;) {
        if (keys[i] == keyBindings[i]) continue;
        keyBindings[i] = keys[i];
        WriteSetting(Setting::KeyBindings[i], keys[i]);
        ++changed;
    }
    return changed;
}

QWidget* KeyboardDialog::Control(int id) const {
    auto it = controls.find(id);
    return it == controls.end() ? nullptr : it->second;
}
