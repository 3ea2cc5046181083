// The main window's controls: the top bar with its boxes and menu button, the status strip and its message band.
#include "shell/TopBar.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <limits>

#include "play/Commands.h"
#include "shell/ControlLayout.h"
#include "shell/DialogUnits.h"
#include "shell/MainDialog.h"
#include "shell/SpinButton.h"
#include "shell/SystemMenu.h"

namespace {

// The controls, in dialog units, in the order they are created.
enum class Kind { Static, StaticRight, Combo, NumberEdit, Spin, Button };

struct ControlTemplate {
    int id;
    Kind kind;
    const char* text;
    int x, y, width, height;
};

// The extra commands cannot join the title bar's menu, which belongs to the desktop, so they get a button
// of their own at the right end of the top bar: its left edge and top, and its width and height.
constexpr int MenuButtonX = 344;
constexpr int MenuButtonY = 2;
constexpr int MenuButtonSize = 12;

// The caption before the score; the status strip's messages end where it begins.
constexpr int ScoreCaptionId = 1014;
// The label before the collection box, which the window addresses to give it its box as buddy.
constexpr int CollectionLabelId = 1047;

constexpr ControlTemplate ControlTable[] = {
    {ControlId::TopBar, Kind::Static, "", 0, 0, 358, 16},
    {ControlId::CollectionCombo, Kind::Combo, "", 38, 2, 116, 48},
    {ControlId::LevelEdit, Kind::NumberEdit, "", 181, 2, 32, 12},
    {ControlId::LevelSpin, Kind::Spin, "Spin1", 304, 24, 11, 14},
    {1, Kind::Button, "OK", 212, 48, 50, 14},
    {2, Kind::Button, "Cancel", 266, 48, 50, 14},
    // The labels' letters (Alt+C, Alt+L, Alt+P) take the focus to the control beside them.
    {CollectionLabelId, Kind::Static, "&Collection:", 2, 4, 34, 8},
    {1044, Kind::Static, "&Level:", 159, 4, 20, 8},
    {ControlId::StatusStrip, Kind::Static, "", 0, 80, 358, 12},
    // Empty until a collection says how many levels it has.
    {ControlId::LevelCount, Kind::Static, "", 215, 2, 30, 12},
    {ControlId::PushesText, Kind::Static, "Pushes: ", 0, 80, 46, 12},
    {ControlId::MovesText, Kind::Static, "Moves: ", 46, 80, 46, 12},
    {1045, Kind::Static, "&Player:", 252, 4, 22, 8},
    // Narrower than the template's 80 so that the menu button fits at the end of the top bar.
    {ControlId::PlayerCombo, Kind::Combo, "", 276, 2, 66, 48},
    {ControlId::ScoreText, Kind::Static, "", 270, 80, 88, 12},
    {ScoreCaptionId, Kind::StaticRight, "Your score:", 230, 82, 38, 10},
    {ControlId::InLineText, Kind::Static, "In-line:", 91, 80, 46, 12},
    {ControlId::ChangeText, Kind::Static, "Change: ", 137, 80, 46, 12},
    {ControlId::StepsText, Kind::Static, "ShStep: ", 184, 80, 46, 12},
};

// Three short bars, the usual mark of a menu button.
QIcon MenuGlyph(const QColor& colour) {
    QPixmap glyph(12, 12);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    for (int y : {2, 5, 8}) painter.fillRect(1, y, 10, 2, colour);
    return QIcon(glyph);
}

}  // namespace

TopBar::TopBar(MainDialog& window, const DialogUnits& units, const ControlLayout& layout)
    : window(window), units(units), layout(layout) {}

void TopBar::BuildControls() {
    for (const ControlTemplate& item : ControlTable) {
        QRect rect = units.Rect(item.x, item.y, item.width, item.height);
        QWidget* widget = nullptr;
        switch (item.kind) {
        case Kind::Static:
        case Kind::StaticRight: {
            auto* label = new QLabel(QString::fromLatin1(item.text), &window);
            // Texts in boxes as high as the edit line sit on the line's middle, level with the edit's number
            // and with the shorter labels beside them.
            const Qt::Alignment vertical = item.height >= 12 ? Qt::AlignVCenter : Qt::AlignTop;
            label->setAlignment((item.kind == Kind::StaticRight ? Qt::AlignRight : Qt::AlignLeft) | vertical);
            widget = label;
            break;
        }
        case Kind::Combo: {
            auto* combo = new QComboBox(&window);
            // The game's keys arrive at the top bar: a click leaves the focus there, only Tab and the labels'
            // letters bring it to a box.
            combo->setFocusPolicy(Qt::TabFocus);
            // The template's height is that of the dropped list; the closed box is as high as its font needs.
            rect.setHeight(std::min(rect.height(), combo->sizeHint().height()));
            widget = combo;
            break;
        }
        case Kind::NumberEdit: {
            auto* edit = new QLineEdit(&window);
            edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
            widget = edit;
            break;
        }
        case Kind::Spin: {
            // The spin attaches itself to the left side of the edit before it, which gives up that room.
            const QRect edit = controls.at(ControlId::LevelEdit)->geometry();
            rect = QRect(edit.left(), edit.top(), rect.width(), edit.height());
            controls.at(ControlId::LevelEdit)->setGeometry(edit.adjusted(rect.width(), 0, 0, 0));
            widget = new SpinButton(&window);
            break;
        }
        case Kind::Button: {
            auto* button = new QPushButton(QString::fromLatin1(item.text), &window);
            button->setAutoDefault(false);
            button->setVisible(false);
            if (item.id == 1) button->setEnabled(false);
            widget = button;
            break;
        }
        }
        widget->setGeometry(rect);
        if (item.kind != Kind::Button) widget->show();
        controls[item.id] = widget;
    }

    topBar = static_cast<QLabel*>(controls.at(ControlId::TopBar));
    topBar->setFocusPolicy(Qt::StrongFocus);  // the game's keys arrive while the top bar has the focus
    BuildSystemMenu();
    collectionCombo = static_cast<QComboBox*>(controls.at(ControlId::CollectionCombo));
    playerCombo = static_cast<QComboBox*>(controls.at(ControlId::PlayerCombo));
    levelEdit = static_cast<QLineEdit*>(controls.at(ControlId::LevelEdit));
    levelSpin = static_cast<SpinButton*>(controls.at(ControlId::LevelSpin));
    static_cast<QLabel*>(controls.at(CollectionLabelId))->setBuddy(collectionCombo);
    static_cast<QLabel*>(controls.at(1044))->setBuddy(levelEdit);
    static_cast<QLabel*>(controls.at(1045))->setBuddy(playerCombo);
    BuildMessageBand();
    SetAccessibleNames();
}

void TopBar::BuildMessageBand() {
    // The messages (search progress, hints, a snapshot saved) show in a band over the foot of the board,
    // just above the strip, so the counters and the score stay in view while one shows.
    passingTimer.setSingleShot(true);
    passingTimer.setInterval(6000);
    QObject::connect(&passingTimer, &QTimer::timeout, &window, [this] { ShowStatusMessage(QString()); });
    messageBand = new QLabel(&window);
    messageBand->setObjectName("statusMessage");
    messageBand->setAutoFillBackground(true);
    messageBand->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The counters' texts begin with a space; the messages over them keep the same margin.
    messageBand->setIndent(messageBand->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    messageBand->hide();
}

void TopBar::ShowPassingMessage(const QString& text) {
    ShowStatusMessage(text);
    if (!text.isEmpty()) passingTimer.start();
}

void TopBar::EndPassingMessage() {
    if (passingTimer.isActive()) ShowStatusMessage(QString());
}

void TopBar::PlaceMessageBand() {
    if (statusMessage.isEmpty()) {
        messageBand->hide();
        return;
    }
    const QRect strip = controls.at(ControlId::StatusStrip)->geometry();
    messageBand->setGeometry(strip.left(), strip.top() - strip.height(), strip.width(), strip.height());
    // A narrow window shortens the message rather than cutting it off mid-letter.
    const int room = messageBand->contentsRect().width() - 2 * messageBand->margin() - messageBand->indent();
    messageBand->setText(messageBand->fontMetrics().elidedText(statusMessage, Qt::ElideRight, room));
    messageBand->setToolTip(statusMessage);
    messageBand->show();
    messageBand->raise();
}

namespace {
const char* const ScoreTip = "Your best solution of this level: pushes / moves / in-line / change / steps.\n"
                             "Fewer pushes is better; on a tie the next number decides.";
}  // namespace

void TopBar::PlaceScore() {
    auto* label = qobject_cast<QLabel*>(controls.at(ControlId::ScoreText));
    if (!label) return;
    // A note after a solve (a new best, or why it was not saved) can be longer than the field. It takes the
    // room it needs to the left, over the caption and the counters, as the strip's messages do; only where
    // even the whole strip is too narrow is it shortened, and then the tooltip tells it whole.
    QRect home = label->geometry();
    for (const LayoutEntry& entry : layout.Entries()) {
        const LayoutRect& r = entry.reference;
        if (entry.id != ControlId::ScoreText || layout.referenceWidth == 0 || r.right <= r.left) continue;
        const LayoutRect placed = layout.Place(entry);
        home = QRect(placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top);
    }
    const int need = label->fontMetrics().horizontalAdvance(scoreText) + 2 * label->margin() + 2;
    const int stripLeft = controls.at(ControlId::StatusStrip)->geometry().left();
    QRect field = home;
    if (need > home.width()) field.setLeft(std::max(stripLeft, home.right() + 1 - need));
    label->setGeometry(field);
    label->setAutoFillBackground(field != home);
    if (field != home) label->raise();
    const int room = label->contentsRect().width() - 2 * label->margin();
    const QString shown = label->fontMetrics().elidedText(scoreText, Qt::ElideRight, room);
    label->setText(shown);
    label->setToolTip(shown == scoreText ? QString::fromLatin1(ScoreTip)
                                         : scoreText.trimmed() + "\n\n" + QString::fromLatin1(ScoreTip));
}

void TopBar::SetToolTips() {
    const struct {
        int id;
        const char* tip;
    } tips[] = {
        {ControlId::PushesText, "Pushes: how many times a box was moved one cell"},
        {ControlId::MovesText, "Moves: steps of the person; pushes count too while \"Count push as push + move\" "
                               "is on in Options"},
        {ControlId::InLineText, "In-line: pushes that start a new straight line: another box, or the same box "
                                "in another direction"},
        {ControlId::ChangeText, "Change: pushes of another box than the one pushed before"},
        {ControlId::StepsText, "Steps: runs of pushes, each begun after the person walked"},
        {ControlId::ScoreText, ScoreTip},
        {ScoreCaptionId, "Your best solution of this level: pushes / moves / in-line / change / steps"},
        {ControlId::LevelEdit, "Type a level number; Enter returns to the board"},
        {ControlId::LevelCount, "Levels in this collection"},
        {ControlId::CollectionCombo, "The collection in play: choose a recent one, or open another file"},
        {ControlId::PlayerCombo, "The player whose best solutions are kept: choose or create a record file"},
    };
    for (const auto& t : tips) {
        if (QWidget* widget = Control(t.id)) widget->setToolTip(QString::fromLatin1(t.tip));
    }
}

void TopBar::SetAccessibleNames() {
    // What a screen reader says for each control; the labels say their own text.
    const struct {
        int id;
        const char* name;
    } names[] = {
        {ControlId::TopBar, "Board"},
        {ControlId::CollectionCombo, "Collection"},
        {ControlId::LevelEdit, "Level number"},
        {ControlId::LevelSpin, "Previous or next level"},
        {ControlId::LevelCount, "Levels in the collection; opens the level browser"},
        {ControlId::PlayerCombo, "Player"},
        {ControlId::StatusStrip, "Status"},
        {ControlId::PushesText, "Pushes"},
        {ControlId::MovesText, "Moves"},
        {ControlId::InLineText, "In-line pushes"},
        {ControlId::ChangeText, "Box changes"},
        {ControlId::StepsText, "Steps"},
        {ControlId::ScoreText, "Your score"},
        {MainDialog::SystemMenuButtonId, "Menu"},
        {1, "OK"},
        {2, "Cancel"},
    };
    for (const auto& n : names) {
        if (QWidget* widget = Control(n.id)) widget->setAccessibleName(QString::fromLatin1(n.name));
    }
    messageBand->setAccessibleName(QStringLiteral("Message"));
    topBar->setAccessibleDescription(QStringLiteral("The game's keys work while this has the focus; F1 lists them"));
}

void TopBar::BuildSystemMenu() {
    systemMenu = new QMenu(&window);
    // The window's own commands; its key filter runs their keys, the items only show them.
    for (const CommandEntry& command : Commands()) {
        if (!command.menuText || command.menuGroup != 1) continue;
        QAction* action = systemMenu->addAction(QString::fromUtf8(command.menuText));
        action->setData(command.id);
        // Shown as the item's shortcut; the key names of the table are the toolkit's portable ones.
        if (!command.keys.empty())
            action->setShortcut(QKeySequence(QString::fromStdString(KeyChordName(command.keys.front())), QKeySequence::PortableText));
        action->setShortcutContext(Qt::WidgetShortcut);
    }
    AppendSystemMenuItems(*systemMenu);
    // Items that would do nothing now are greyed out each time the menu opens.
    QObject::connect(systemMenu, &QMenu::aboutToShow, &window, [this] {
        const PlayState state = StateOfPlay(window.Controller().View());
        for (QAction* action : systemMenu->actions())
            if (!action->isSeparator()) action->setEnabled(CommandAllowed(action->data().toInt(), state));
    });
    // Queued, so that the menu has closed before a command's dialog opens.
    QObject::connect(systemMenu, &QMenu::triggered, &window,
                     [this](QAction* action) { window.OnSysCommand(action->data().toInt()); }, Qt::QueuedConnection);

    menuButton = new QToolButton(&window);
    menuButton->setMenu(systemMenu);
    menuButton->setPopupMode(QToolButton::InstantPopup);
    menuButton->setIcon(MenuGlyph(window.palette().color(QPalette::ButtonText)));
    // Its three bars say what it opens; the toolkit's extra drop-down arrow would make it look like a list.
    menuButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
    menuButton->setToolTip(QStringLiteral("Menu (F10)"));
    // A click must not take the focus from the top bar, where the game's keys arrive; Tab reaches it.
    menuButton->setFocusPolicy(Qt::TabFocus);
    menuButton->setGeometry(units.Rect(MenuButtonX, MenuButtonY, MenuButtonSize, MenuButtonSize));
    menuButton->show();
    controls[MainDialog::SystemMenuButtonId] = menuButton;
}

QWidget* TopBar::Control(int id) const {
    auto it = controls.find(id);
    return it == controls.end() ? nullptr : it->second;
}

void TopBar::OpenMenuFromKeyboard() {
    // Under the menu button, with its first item chosen, so the arrows and the items' letters work at once.
    systemMenu->popup(menuButton->mapToGlobal(QPoint(0, menuButton->height())));
    if (!systemMenu->actions().isEmpty()) systemMenu->setActiveAction(systemMenu->actions().constFirst());
}

QWidget* TopBar::NextInTabChain(QWidget* from, bool forward) const {
    // The board (the top bar, where the game's keys arrive), then the top bar's controls left to right.
    const std::array<QWidget*, 5> chain = {topBar, collectionCombo, levelEdit, playerCombo, menuButton};
    const auto at = std::find(chain.begin(), chain.end(), from);
    const std::size_t i = at == chain.end() ? 0 : static_cast<std::size_t>(at - chain.begin());
    return chain[(i + (forward ? 1 : chain.size() - 1)) % chain.size()];
}

bool TopBar::HandleClick(QWidget* widget, QMouseEvent* mouse) {
    if (widget == topBar && mouse->button() == Qt::RightButton) {
        // The right button on the top bar opens the menu of extra commands; it is not a game click.
        if (mouse->type() == QEvent::MouseButtonPress) systemMenu->popup(mouse->globalPosition().toPoint());
        return true;
    }
    if (mouse->type() == QEvent::MouseButtonRelease || mouse->button() != Qt::LeftButton) return false;
    if (widget == Control(ControlId::LevelCount)) {
        window.ShowLevelBrowser();
        return true;
    }
    // The collection box drops down its list of recent collections, whose last item opens a file.
    if (widget == collectionCombo || collectionCombo->isAncestorOf(widget)) return false;
    // The player box drops down the players of the data folder, then "New player..." and "Other record file...".
    if (widget == playerCombo || playerCombo->isAncestorOf(widget)) return false;
    return false;
}

bool TopBar::HandleTopBarControlKey(QKeyEvent* event, QWidget* focused) {
    // A box or the menu button with the focus opens on Enter, Space or the arrows; Esc goes back to the board.
    const bool opens = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                       event->key() == Qt::Key_Space || event->key() == Qt::Key_Down || event->key() == Qt::Key_Up;
    if (event->key() == Qt::Key_Escape) {
        window.FocusTopBar();
        return true;
    }
    if (!opens || (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) return false;
    if (focused == collectionCombo) {
        collectionCombo->showPopup();
    } else if (focused == playerCombo) {
        QMetaObject::invokeMethod(&window, [this] { window.OnSysCommand(SystemCommand::ChoosePlayer); }, Qt::QueuedConnection);
    } else {
        OpenMenuFromKeyboard();
    }
    return true;
}

void TopBar::FocusTopBar() {
    // The key that moves the focus away from the level edit still reaches it, so a digit typed over a
    // selected number must find the selection where the player left it; losing the focus would clear it.
    const bool fromEdit = levelEdit->hasFocus() && levelEdit->hasSelectedText();
    const int start = levelEdit->selectionStart();
    const int length = levelEdit->selectionLength();
    const bool caretAtStart = levelEdit->cursorPosition() == start;
    topBar->setFocus(Qt::OtherFocusReason);
    if (fromEdit) {
        if (caretAtStart) {
            levelEdit->setSelection(start + length, -length);
        } else {
            levelEdit->setSelection(start, length);
        }
    }
}

bool TopBar::ReadLevelNumber(std::uint32_t& levelNo) const {
    bool ok = false;
    const qulonglong value = levelEdit->text().toULongLong(&ok);
    // An empty box or one being typed into is no error worth a box in the player's way: the number in
    // play stays, and the box shows it again when the player moves on.
    if (!ok || value > std::numeric_limits<std::uint32_t>::max()) return false;
    levelNo = static_cast<std::uint32_t>(value);
    return true;
}

void TopBar::WriteLevelNumber(std::uint32_t levelNo) {
    const QString text = QString::number(levelNo);
    // Rewriting the same text would move the caret while the user types.
    if (levelEdit->text() != text) levelEdit->setText(text);
}

