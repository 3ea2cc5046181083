// The help window: a two-column table of keys and mouse actions, built from the bindings in use.
#include "shell/HelpDialog.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

#include "play/Commands.h"
#include "play/PlayController.h"
#include "shell/KeyboardDialog.h"

// Prefers the printable character KeyName gives; an empty name or a bare space falls through to
// named keys, then F-keys, numpad digits and finally the number itself, such as key 42.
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
    // Covers F1 to F24: Vk::F1 + 4 gives F5.
    if (virtualKey >= Vk::F1 && virtualKey < Vk::F1 + 24) return QStringLiteral("F%1").arg(virtualKey - Vk::F1 + 1);
    if (virtualKey >= Vk::Numpad0 && virtualKey <= Vk::Numpad9) return QStringLiteral("Num %1").arg(virtualKey - Vk::Numpad0);
    return QStringLiteral("key %1").arg(virtualKey);
}

std::vector<HelpEntry> HelpEntries(const std::array<std::int32_t, 6>& keyBindings) {
    // Each direction's key goes through HelpKeyName, so the first row uses the same names as the
    // first-look card.
    const auto key = [&](int direction) { return HelpKeyName(keyBindings[static_cast<std::size_t>(direction)]); };
    const QString directions = QStringLiteral("%1 %2 %3 %4 %5 %6")
                                   .arg(key(0), key(1), key(2), key(3), key(4), key(5));
    std::vector<HelpEntry> entries = {
        {directions, QStringLiteral("walk or push left, right, up-left, down-left, up-right, down-right "
                                    "(Keyboard Settings changes them)")},
        {QStringLiteral("Left Right Home End Page Up Page Down"), QStringLiteral("the same six directions")},
    };
    // Every command with a key, from the one table the keys are run by.
    for (const CommandEntry& command : Commands()) {
        // Commands that have no key get no row.
        if (!command.keys.empty())
            entries.push_back({QString::fromStdString(CommandKeysText(command)), QString::fromUtf8(command.help)});
    }
    // What is the window's alone: its boxes, the editor's keys and the mouse.
    const std::vector<HelpEntry> window = {
        {QStringLiteral("A click on \"of N\""), QStringLiteral("the level browser")},
        {QStringLiteral("In the editor"),
         QStringLiteral("W F B T X P E (or 1 to 7): wall, floor, box, target, box on target, person, erase; "
                        "drag to paint, right button erases; Ctrl+Z / Ctrl+Y undo / redo; Ctrl+T test; "
                        "Ctrl+S save; Esc close")},
        {QStringLiteral("Tab / Shift+Tab"),
         QStringLiteral("through the collection box, level number, player box and menu button, and back to the board")},
        {QStringLiteral("Alt+C, Alt+L, Alt+P"), QStringLiteral("to the collection box, the level number, the player box")},
        {QStringLiteral("Enter, Space, Down (in a box)"), QStringLiteral("open the box; Esc returns to the board")},
        {QStringLiteral("Level number"), QStringLiteral("type a level number; Enter returns to the board")},
        {QStringLiteral("Left click"), QStringLiteral("select the person, then click where it should walk")},
        {QStringLiteral("Left drag of a box"), QStringLiteral("push the box to the cell where you let go, in the fewest pushes")},
        {QStringLiteral("Left click on a target"), QStringLiteral("mark the boxes that can reach it (when chosen in Options)")},
        {QStringLiteral("Middle / right button"), QStringLiteral("redo / undo (other roles in Options)")},
        {QStringLiteral("Wheel"), QStringLiteral("undo and redo, when switched on in Options")},
        {QStringLiteral("Right click on the top bar, or the menu button"), QStringLiteral("the menu")},
        {QStringLiteral("Click on the collection or player box"),
         QStringLiteral("a recent collection or another file / another player")},
    };
    // The rows run in this order: directions, keyed commands, then the window's own actions.
    entries.insert(entries.end(), window.begin(), window.end());
    return entries;
}

QString HelpGoal() {
    return QStringLiteral("The goal: push every box onto a target. You walk in six directions and push one box "
                          "at a time; boxes cannot be pulled.");
}

HelpDialog::HelpDialog(const std::array<std::int32_t, 6>& keyBindings, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Keys and mouse"));
    QString rows;
    for (const HelpEntry& entry : HelpEntries(keyBindings)) {
        // Both cells are escaped, so a key named < or & shows as typed instead of breaking the
        // HTML.
        rows += QStringLiteral("<tr><td style='padding-right:12px'><b>%1</b></td><td>%2</td></tr>")
                    .arg(entry.keys.toHtmlEscaped(), entry.action.toHtmlEscaped());
    }
    auto* column = new QVBoxLayout(this);
    auto* goal = new QLabel(HelpGoal(), this);
    goal->setObjectName(QStringLiteral("goal"));
    column->addWidget(goal);
    auto* table = new QLabel(QStringLiteral("<table>%1</table>").arg(rows), this);
    table->setTextFormat(Qt::RichText);
    // The longest rows wrap in a table of a readable width, and the dialog never runs off the screen.
    table->setWordWrap(true);
    goal->setWordWrap(true);
    // About 140 character widths, narrowed to the screen's free width less 60 pixels. Without a
    // screen, height stays 0 and the table never scrolls.
    int width = table->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 140;
    int height = 0;
    if (const QScreen* shown = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        width = std::min(width, shown->availableGeometry().width() - 60);
        // The goal, the buttons and the frame take about this much; the table scrolls within the rest.
        height = shown->availableGeometry().height() - 160;
    }
    table->setFixedWidth(width);
    // Every command has its row, and on a small screen the rows scroll rather than run off it.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(table);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The wrapped height at the fixed width decides scrolling. When the table scrolls, the area
    // widens by the scroll bar so the table keeps its width; when it does not, the larger of the
    // two heights is used so no row is cut off.
    const int wanted = table->heightForWidth(width);
    const bool scrolls = height > 0 && wanted > height;
    scroll->setFixedSize(width + (scrolls ? scroll->verticalScrollBar()->sizeHint().width() : 0),
                         scrolls ? height : std::max(wanted, table->sizeHint().height()));
    column->addWidget(scroll);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    QPushButton* firstLook = buttons->addButton(QStringLiteral("Show the &welcome card"), QDialogButtonBox::ActionRole);
    firstLook->setObjectName(QStringLiteral("showFirstLook"));
    // Closes with the ShowFirstLook code, which the caller can tell apart from the Rejected result
    // that Close gives.
    connect(firstLook, &QPushButton::clicked, this, [this] { done(ShowFirstLook); });
    column->addWidget(buttons);
    // The dialog takes the layout's size and cannot be resized, so the sizes fixed above decide
    // it.
    column->setSizeConstraint(QLayout::SetFixedSize);
}
