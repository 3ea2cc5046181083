// Curses set-up and restore, signal handling, painting the composed screen and reading input.
#include "term/Terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <signal.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstring>

namespace {

volatile sig_atomic_t quitSignal = 0;

// What a crash handler writes and sets to give the terminal back: prepared while the program is well,
// because after a crash only async-signal-safe calls are allowed.
struct termios savedModes;
bool haveSavedModes = false;
char restoreText[512];
std::size_t restoreLength = 0;

constexpr int QuitSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int CrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void OnQuitSignal(int signal) { quitSignal = signal; }

void OnCrashSignal(int signal) {
    if (restoreLength > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, restoreText, restoreLength);
        (void)written;
    }
    if (haveSavedModes) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedModes);
    // The handler was reset to the default on entry, so the signal now ends the program as it would have.
    ::raise(signal);
}

void AppendRestore(const char* text) {
    if (text == nullptr || text == reinterpret_cast<char*>(-1)) return;
    const std::size_t length = std::strlen(text);
    if (restoreLength + length >= sizeof restoreText) return;
    std::memcpy(restoreText + restoreLength, text, length);
    restoreLength += length;
}

char* Capability(const char* name) { return tigetstr(const_cast<char*>(name)); }

// The key code curses gives a terminal's extended key, 0 when the terminal has no such key.
int ExtendedKey(const char* name) {
    const char* sequence = Capability(name);
    if (sequence == nullptr || sequence == reinterpret_cast<char*>(-1)) return 0;
    const int code = key_defined(sequence);
    return code > 0 ? code : 0;
}

enum Pair : short { WallPair = 1, BoxPair, BoxOnTargetPair, PersonPair, ReachablePair, DestinationPair, StuckPair };

attr_t Attributes(const ScreenCell& cell, bool colours) {
    const bool reachable = (cell.marks & CellMark::Reachable) != 0;
    const bool destination = (cell.marks & CellMark::Destination) != 0;
    attr_t attr = A_NORMAL;
    if (colours) {
        short pair = 0;
        switch (cell.look) {
        case Look::Wall: pair = WallPair; break;
        // Reversed, a target is a block in the terminal's own text colour: it stands out on a light
        // background as on a dark one, where a coloured dot fades on one of them.
        case Look::Target: attr |= A_BOLD | ((reachable || destination) ? A_NORMAL : A_REVERSE); break;
        case Look::Box: pair = BoxPair; break;
        case Look::BoxOnTarget: pair = BoxOnTargetPair; break;
        case Look::Person:
        case Look::PersonOnTarget: pair = PersonPair; attr |= A_BOLD; break;
        default: break;
        }
        if (destination) {
            pair = DestinationPair;
        } else if (reachable) {
            pair = ReachablePair;
        }
        if (cell.marks & CellMark::Stuck) pair = StuckPair;
        attr |= COLOR_PAIR(pair);
    } else {
        switch (cell.look) {
        case Look::Box:
        case Look::Person:
        case Look::PersonOnTarget: attr |= A_BOLD; break;
        case Look::Target: attr |= A_REVERSE; break;
        case Look::BoxOnTarget: attr |= A_BOLD | A_REVERSE; break;
        default: break;
        }
        if (reachable || destination) attr |= A_UNDERLINE;
        if (destination) attr |= A_BOLD;
        if (cell.marks & CellMark::Stuck) attr |= A_REVERSE | A_UNDERLINE;
    }
    if (cell.look == Look::Bar || cell.look == Look::Panel) attr |= A_REVERSE;
    if (cell.marks & (CellMark::Selected | CellMark::Flash)) attr |= A_REVERSE;
    return attr;
}

}  // namespace

Terminal::~Terminal() { Stop(); }

int Terminal::QuitSignal() { return quitSignal; }

void Terminal::ClearQuitSignal() { quitSignal = 0; }

bool Terminal::Start() {
    if (started || !::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) return false;
    std::setlocale(LC_ALL, "");
    utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    haveSavedModes = ::tcgetattr(STDIN_FILENO, &savedModes) == 0;

    // Installed before curses starts, so that it keeps ours instead of its own exit on these signals.
    struct sigaction quit {};
    quit.sa_handler = OnQuitSignal;
    sigemptyset(&quit.sa_mask);
    for (int s : QuitSignals) sigaction(s, &quit, nullptr);

    // newterm instead of initscr: an unknown TERM is an answer, not an exit with a message of curses' own.
    SCREEN* screen = newterm(nullptr, stdout, stdin);
    if (screen == nullptr) return false;
    set_term(screen);
    started = true;
    cbreak();  // Ctrl+C still interrupts, and ends the game through the signal handler
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    // A lone Esc restarts the level: wait only briefly for the rest of an escape sequence.
    set_escdelay(50);
    curs_set(0);
    colours = has_colors();
    if (colours) {
        start_color();
        use_default_colors();  // floor keeps the terminal's own background
        init_pair(WallPair, COLOR_WHITE, COLOR_BLUE);
        init_pair(BoxPair, COLOR_BLACK, COLOR_YELLOW);
        init_pair(BoxOnTargetPair, COLOR_BLACK, COLOR_GREEN);
        init_pair(PersonPair, COLOR_WHITE, COLOR_RED);
        init_pair(ReachablePair, COLOR_BLACK, COLOR_CYAN);
        init_pair(DestinationPair, COLOR_WHITE, COLOR_MAGENTA);
        init_pair(StuckPair, COLOR_WHITE, COLOR_RED);
    }
    // Presses and releases come separately, so that a press on a box and a release elsewhere is a drag.
    mouseinterval(0);
    const mmask_t wanted = BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON1_CLICKED | BUTTON2_PRESSED | BUTTON2_RELEASED |
                           BUTTON2_CLICKED | BUTTON3_PRESSED | BUTTON3_RELEASED | BUTTON3_CLICKED | BUTTON4_PRESSED |
                           BUTTON5_PRESSED;
    const bool mouse = mousemask(wanted, nullptr) != 0;

    arrows.ctrlLeft = ExtendedKey("kLFT5");
    arrows.ctrlRight = ExtendedKey("kRIT5");
    arrows.ctrlUp = ExtendedKey("kUP5");
    arrows.ctrlDown = ExtendedKey("kDN5");
    arrows.ctrlShiftLeft = ExtendedKey("kLFT6");
    arrows.ctrlShiftRight = ExtendedKey("kRIT6");
    arrows.ctrlShiftUp = ExtendedKey("kUP6");
    arrows.ctrlShiftDown = ExtendedKey("kDN6");

    restoreLength = 0;
    if (mouse) AppendRestore("\033[?1000l\033[?1002l\033[?1006l");
    AppendRestore(Capability("sgr0"));
    AppendRestore(Capability("cnorm"));
    AppendRestore(Capability("rmkx"));
    AppendRestore(Capability("rmcup"));
    struct sigaction crash {};
    crash.sa_handler = OnCrashSignal;
    crash.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigemptyset(&crash.sa_mask);
    for (int s : CrashSignals) sigaction(s, &crash, nullptr);
    return true;
}

void Terminal::Stop() {
    if (!started) return;
    started = false;
    endwin();
    restoreLength = 0;
    for (int s : CrashSignals) signal(s, SIG_DFL);
}

int Terminal::Width() const { return started ? COLS : 0; }

int Terminal::Height() const { return started ? LINES : 0; }

void Terminal::Show(const Screen& screen) {
    if (!started) return;
    erase();
    for (int y = 0; y < screen.Height() && y < LINES; ++y) {
        for (int x = 0; x < screen.Width() && x < COLS; ++x) {
            const ScreenCell& cell = screen.At(x, y);
            if (cell.glyph.empty()) continue;  // the right half of a wide character
            attrset(Attributes(cell, colours));
            mvaddstr(y, x, cell.glyph.c_str());
        }
    }
    attrset(A_NORMAL);
    refresh();
}

TermEvent Terminal::Read(int timeoutMs) {
    TermEvent event;
    if (!started) return event;
    timeout(timeoutMs < 0 ? 0 : timeoutMs);
    const int key = getch();
    if (key == ERR) return event;
    if (key == KEY_RESIZE) {
        event.kind = TermEvent::Kind::Resize;
        return event;
    }
    if (key == KEY_MOUSE) {
        MEVENT mouse{};
        if (getmouse(&mouse) != OK) return event;
        event.kind = TermEvent::Kind::Mouse;
        event.x = mouse.x;
        event.y = mouse.y;
        using Action = TermEvent::Action;
        const struct {
            mmask_t mask;
            int button;
            Action action;
        } reports[] = {{BUTTON1_PRESSED, 1, Action::Press},   {BUTTON1_RELEASED, 1, Action::Release},
                       {BUTTON1_CLICKED, 1, Action::Click},   {BUTTON2_PRESSED, 2, Action::Press},
                       {BUTTON2_RELEASED, 2, Action::Release}, {BUTTON2_CLICKED, 2, Action::Click},
                       {BUTTON3_PRESSED, 3, Action::Press},   {BUTTON3_RELEASED, 3, Action::Release},
                       {BUTTON3_CLICKED, 3, Action::Click},   {BUTTON4_PRESSED, 4, Action::Press},
                       {BUTTON5_PRESSED, 5, Action::Press}};
        for (const auto& r : reports) {
            if (mouse.bstate & r.mask) {
                event.button = r.button;
                event.action = r.action;
                return event;
            }
        }
        event.kind = TermEvent::Kind::None;
        return event;
    }
    event.kind = TermEvent::Kind::Key;
    event.key = key;
    return event;
}
