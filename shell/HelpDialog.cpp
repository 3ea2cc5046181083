// The help window: a two-column table of keys and mouse actions, built from the bindings in use.
#include "shell/HelpDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "play/PlayController.h"
#include "shell/KeyboardDialog.h"

QString HelpKeyName(int virtualKey) {
    const QString character = KeyName(virtualKey);
    if (!character.isEmpty() && character != QStringLiteral(" ")) return character;
    switch (virtualKey) {
    case Vk::Left: return QStringLiteral("Left");
    case Vk::Right: return QStringLiteral("Right");
    case Vk::Up: return QStringLiteral("Up");
    case Vk::Down: return QStringLiteral("Down");
    case Vk::Home: return QStringLiteral("Home");
    case Vk::End: return QStringLiteral("End");
    case Vk::Prior: return QStringLiteral("Page Up");
    case Vk::Next: return QStringLiteral("Page Down");
    case Vk::Insert: return QStringLiteral("Insert");
    case Vk::Delete: return QStringLiteral("Delete");
    case Vk::Space: return QStringLiteral("Space");
    default: break;
    }
    if (virtualKey >= Vk::F1 && virtualKey < Vk::F1 + 24) return QStringLiteral("F%1").arg(virtualKey - Vk::F1 + 1);
    if (virtualKey >= Vk::Numpad0 && virtualKey <= Vk::Numpad9) return QStringLiteral("Num %1").arg(virtualKey - Vk::Numpad0);
    return QStringLiteral("key %1").arg(virtualKey);
}

std::vector<HelpEntry> HelpEntries(const std::array<std::int32_t, 6>& keyBindings) {
    const auto key = [&](int direction) { return HelpKeyName(keyBindings[static_cast<std::size_t>(direction)]); };
    const QString directions = QStringLiteral("%1 %2 %3 %4 %5 %6")
                                   .arg(key(0), key(1), key(2), key(3), key(4), key(5));
    // One row per command; a new command adds its row where it belongs.
    return {
        {directions, QStringLiteral("walk or push left, right, up-left, down-left, up-right, down-right "
                                    "(Keyboard Settings changes them)")},
        {QStringLiteral("Left Right Home End Page Up Page Down"), QStringLiteral("the same six directions")},
        {QStringLiteral("Backspace / Space"), QStringLiteral("undo / redo one group of moves")},
        {QStringLiteral("Esc"), QStringLiteral("start the level again; Space then makes all the moves again")},
        {QStringLiteral("Enter"), QStringLiteral("next level, once the level is solved")},
        {QStringLiteral("Ctrl+Left / Ctrl+Right"), QStringLiteral("previous / next level (with Shift: skip solved levels)")},
        {QStringLiteral("F1"), QStringLiteral("this help")},
        {QStringLiteral("F2 / Ctrl+F2"), QStringLiteral("replay your best solution / replay it box by box as redo")},
        {QStringLiteral("Ctrl+C / Ctrl+V"), QStringLiteral("copy the moves / paste moves (Ctrl+Shift+V: as redo)")},
        {QStringLiteral("F3 / Ctrl+F3"), QStringLiteral("hint: show the next push, F3 again makes it / solve from here into the redo list")},
        {QStringLiteral("F9"), QStringLiteral("hints on or off")},
        {QStringLiteral("F4, F5 ... F8"), QStringLiteral("built-in skin, skins 1 to 4")},
        {QStringLiteral("Left click"), QStringLiteral("select the person, then click where it should walk")},
        {QStringLiteral("Left drag of a box"), QStringLiteral("push the box to the cell where you let go")},
        {QStringLiteral("Middle / right button"), QStringLiteral("redo / undo (other roles in Options)")},
        {QStringLiteral("Wheel"), QStringLiteral("undo and redo, when switched on in Options")},
        {QStringLiteral("Level box"), QStringLiteral("type a level number; Enter returns to the board")},
    };
}

HelpDialog::HelpDialog(const std::array<std::int32_t, 6>& keyBindings, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Keys and mouse"));
    QString rows;
    for (const HelpEntry& entry : HelpEntries(keyBindings)) {
        rows += QStringLiteral("<tr><td style='padding-right:12px'><b>%1</b></td><td>%2</td></tr>")
                    .arg(entry.keys.toHtmlEscaped(), entry.action.toHtmlEscaped());
    }
    auto* column = new QVBoxLayout(this);
    auto* table = new QLabel(QStringLiteral("<table>%1</table>").arg(rows), this);
    table->setTextFormat(Qt::RichText);
    column->addWidget(table);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    QPushButton* firstLook = buttons->addButton(QStringLiteral("Show the &welcome card"), QDialogButtonBox::ActionRole);
    firstLook->setObjectName(QStringLiteral("showFirstLook"));
    connect(firstLook, &QPushButton::clicked, this, [this] { done(ShowFirstLook); });
    column->addWidget(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);
}
