// The `play` subcommand of zelvorin-cli: plays a level through the play controller without a window.
#include "PlayCommand.h"

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/CommandSupport.h"
#include "cli/TextOutput.h"
#include "play/PlayController.h"
#include "play/RecordingWindow.h"
#include "records/MoveText.h"

// The whole usage text, printed after "usage: zelvorin-cli " by UsageError when the arguments are
// wrong; its commands are the verbs Session::Execute accepts.
const char* const PlayUsage =
    "play FILE N [--player FILE] [--json]\n"
    "  then one command a line on stdin:\n"
    "    key VK [ctrl] [shift]      a key press (VK decimal, 0x hex, or one letter A to Z)\n"
    "    click COL ROW [left|middle|right]\n"
    "    drag COL ROW COL ROW       left press on the first cell, release on the second\n"
    "    tick [COUNT]               timer ticks (COUNT 0 to 100000000, default 1)\n"
    "    run                        ticks until the run ends, then one idle tick that detects a solve\n"
    "    paste TEXT                 puts TEXT on the clipboard and presses Ctrl+V\n"
    "    copy                       presses Ctrl+C and reports the clipboard";

namespace {

const char* const Usage = PlayUsage;

// Caps a single tick line so one command cannot tick for unbounded time; the error text in Execute
// spells out the same 100000000.
constexpr std::int32_t MaxTicksPerLine = 100000000;
// The longest command line: a paste of the longest move text worth reading, with room for the word "paste".
constexpr std::size_t MaxCommandLineBytes = static_cast<std::size_t>(MaxMoveTextBytes) + 64;

// White space as the C locale's isspace sees it, so that no line looks blank to one test and not to another.
bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A value outside the listed enumerators falls through the switch to "?".
const char* ModeName(PlayMode mode) {
    switch (mode) {
    case PlayMode::Idle: return "Idle";
    case PlayMode::PersonSelected: return "PersonSelected";
    case PlayMode::BoxSelected: return "BoxSelected";
    case PlayMode::BoxStuck: return "BoxStuck";
    case PlayMode::RunPlan: return "RunPlan";
    case PlayMode::RunKeys: return "RunKeys";
    case PlayMode::Undoing: return "Undoing";
    case PlayMode::Redoing: return "Redoing";
    case PlayMode::Solved: return "Solved";
    }
    return "?";
}

// Accepts one letter in either case (both give the upper-case code, so "v" gives 86 like "V"), a
// 0x or 0X hex number, or a decimal number, each from 0 to 255. "0x41" gives 65; "0x" alone has
// nothing after the prefix and goes on to ParseNumber, which refuses it; "300" is out of range.
bool ParseKey(const std::string& word, int& key) {
    if (word.size() == 1 && word[0] >= 'A' && word[0] <= 'Z') {
        key = word[0];
        return true;
    }
    if (word.size() == 1 && word[0] >= 'a' && word[0] <= 'z') {
        key = word[0] - 'a' + 'A';
        return true;
    }
    std::int32_t value = 0;
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        try {
            std::size_t used = 0;
            // std::stol throws when no digit starts the text, caught below, and used must cover
            // the whole rest, so "0x4g" parses only "4" and is refused.
            const long parsed = std::stol(word.substr(2), &used, 16);
            if (used != word.size() - 2 || parsed < 0 || parsed > 255) return false;
            key = static_cast<int>(parsed);
            return true;
        } catch (...) {
            return false;
        }
    }
    if (!ParseNumber(word, value) || value < 0 || value > 255) return false;
    key = value;
    return true;
}

// Every mode but Idle and Solved counts as running, the selection modes included, so Run depends
// on its limit to stop in those.
bool IsRunning(PlayMode mode) { return mode != PlayMode::Idle && mode != PlayMode::Solved; }

class Session {
public:
    RecordingWindow window;
    // play is built on window, which is declared first and so is constructed before it.
    PlayController play{window};

    // Carries out one command line, split into its words (at least one); false with error set when the line
    // is not a command.
    bool Execute(const std::string& line, const std::vector<std::string>& words, std::string& error) {
        const std::string& verb = words[0];
        const std::size_t n = words.size();
        if (verb == "key") {
            int key = 0;
            if (n < 2 || !ParseKey(words[1], key)) return Bad(error, "key: a virtual-key code expected");
            bool ctrl = false;
            bool shift = false;
            // Words after the code may be ctrl and shift in any order, and repeats do no harm; any
            // other word rejects the whole line before a key is sent.
            for (std::size_t i = 2; i < n; ++i) {
                if (words[i] == "ctrl") {
                    ctrl = true;
                } else if (words[i] == "shift") {
                    shift = true;
                } else {
                    return Bad(error, "key: 'ctrl' or 'shift' expected, got '" + InputExcerpt(words[i]) + "'");
                }
            }
            play.PreTranslateKey(key, ctrl, shift, KeyFocus::TopBar);
            return true;
        }
        if (verb == "click") {
            std::int32_t col = 0;
            std::int32_t row = 0;
            if (n < 3 || n > 4 || !ParseNumber(words[1], col) || !ParseNumber(words[2], row))
                return Bad(error, "click: COL ROW [left|middle|right] expected");
            // A click is a press and a release on the same cell; the release passes 0 as its flags
            // since no button is held any more.
            const std::string button = n == 4 ? words[3] : "left";
            if (button == "left") {
                play.OnLButtonDown(MouseFlag::LeftButton, col, row);
                play.OnLButtonUp(0, col, row);
            } else if (button == "middle") {
                play.OnMButtonDown(MouseFlag::MiddleButton, col, row);
                play.OnMButtonUp(0, col, row);
            } else if (button == "right") {
                play.OnRButtonDown(MouseFlag::RightButton, col, row);
                play.OnRButtonUp(0, col, row);
            } else {
                return Bad(error, "click: button must be left, middle or right");
            }
            return true;
        }
        if (verb == "drag") {
            std::int32_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;
            if (n != 5 || !ParseNumber(words[1], c1) || !ParseNumber(words[2], r1) || !ParseNumber(words[3], c2) ||
                !ParseNumber(words[4], r2))
                return Bad(error, "drag: COL ROW COL ROW expected");
            play.OnLButtonDown(MouseFlag::LeftButton, c1, r1);
            play.OnLButtonUp(0, c2, r2);
            return true;
        }
        if (verb == "tick") {
            std::int32_t count = 1;
            // With no count one tick is done; COUNT 0 is accepted and only reports the unchanged
            // state.
            if (n > 2 || (n == 2 && (!ParseNumber(words[1], count) || count < 0 || count > MaxTicksPerLine)))
                return Bad(error, "tick: COUNT from 0 to 100000000 expected");
            for (std::int32_t i = 0; i < count; ++i) play.OnTimer();
            return true;
        }
        if (verb == "run") {
            if (n != 1) return Bad(error, "run takes no arguments");
            Run();
            return true;
        }
        if (verb == "paste") {
            // The line starts with its first word.
            std::string text = line.substr(verb.size());
            // Only the one separating space is dropped, so further spaces or a tab belong to the
            // text: "paste  ab" puts " ab" on the clipboard, and "paste" alone puts an empty text.
            if (!text.empty() && text[0] == ' ') text.erase(0, 1);
            window.clipboard = text;
            play.PreTranslateKey(Vk::V, true, false, KeyFocus::TopBar);
            return true;
        }
        if (verb == "copy") {
            if (n != 1) return Bad(error, "copy takes no arguments");
            play.PreTranslateKey(Vk::C, true, false, KeyFocus::TopBar);
            // Makes Report add the clipboard for this line; ForgetLine clears the mark before the
            // next line.
            copied = true;
            return true;
        }
        return Bad(error, "unknown command '" + InputExcerpt(verb) + "'; the commands are key, click, drag, tick, run, paste, copy");
    }

    // Status texts are keyed by their id in decimal; personCell is -1 when the view has no board,
    // and messages is left out when none were logged.
    Json Report() {
        Json status = Json::object();
        for (const auto& [id, text] : window.texts) status[std::to_string(id)] = ToUtf8(text);
        const PlayView view = play.View();
        Json report{{"mode", ModeName(view.mode)},
                    {"personCell", view.board ? view.board->personCell : -1},
                    {"pushes", view.pushes},
                    {"moves", view.moves},
                    {"inLine", view.inLine},
                    {"change", view.change},
                    {"steps", view.steps},
                    {"history", view.history},
                    {"status", status},
                    {"caption", ToUtf8(window.caption)}};
        // A pasted text is kept as it came, in any bytes, and stays on the clipboard when nothing is copied.
        if (copied) report["clipboard"] = ToUtf8(window.clipboard);
        if (!window.messages.empty()) {
            Json messages = Json::array();
            for (const auto& m : window.messages) messages.push_back(ToUtf8(m));
            report["messages"] = messages;
        }
        return report;
    }

    // Called before each command, so a clipboard appears in a report only after a copy on that
    // same line.
    void ForgetLine() {
        window.ClearLog();
        copied = false;
    }

private:
    bool copied = false;

    static bool Bad(std::string& error, const std::string& message) {
        error = message;
        return false;
    }

    // Every run mode ends within one tick per letter it holds, so this bound is never reached by a run;
    // it only stops the ticking in a selection mode, which no tick leaves.
    void Run() {
        const PlayView before = play.View();
        // The bound adds the queued moves, the redo text, the history and 4 spare ticks: with 10
        // queued moves, an empty redo text and a history of 5 letters, at most 19 ticks run.
        const std::size_t limit = before.moveQueue.size() + before.redoText.size() + before.history.size() + 4;
        std::size_t ticks = 0;
        // At least one tick runs, even when the mode is already Idle; such a run then also gets
        // the idle tick below, two ticks in all.
        do {
            play.OnTimer();
            ++ticks;
        } while (IsRunning(play.View().mode) && ticks < limit);
        // Only a run that stopped in Idle gets this extra tick, the one that detects a solve; one
        // that stopped in Solved or a selection mode gets none.
        if (play.View().mode == PlayMode::Idle) play.OnTimer();
    }
};

// The words of a command line, split at any white space; none for a blank line.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::size_t at = 0;
    for (;;) {
        while (at < line.size() && IsWhiteSpace(line[at])) ++at;
        // Returning only after skipping white space keeps empty words out, so every word has at
        // least one character and words[0][0] can be read by the caller.
        if (at == line.size()) return words;
        const std::size_t start = at;
        while (at < line.size() && !IsWhiteSpace(line[at])) ++at;
        words.push_back(line.substr(start, at - start));
    }
}

// One JSON object on one line (indent -1), flushed at once so a program driving stdin sees each
// report before it sends its next command.
void PrintLine(const Json& object) { std::cout << JsonText(object, -1) << '\n' << std::flush; }

// Errors go to stdout, the same stream as the reports, so each command line is answered there by
// one report or one error.
void ReportError(const std::string& error, bool json) {
    if (json) {
        PrintLine(Json{{"error", ToUtf8(error)}});
    } else {
        std::cout << "error: " << PrintableText(error) << '\n' << std::flush;
    }
}

// Texts a player typed, pasted or named (a title in a message) are shown with their control characters escaped.
void PrintText(const Json& report) {
    // Only part of the report is shown: mode, person cell, pushes, moves and history, then the
    // status text with id 1012 as the score, the clipboard and each message when present.
    std::cout << "mode " << report["mode"].get<std::string>() << ", person " << report["personCell"].get<int>()
              << ", pushes " << report["pushes"].get<int>() << ", moves " << report["moves"].get<int>()
              << ", history " << report["history"].get<std::string>();
    const auto& status = report["status"];
    if (status.contains("1012")) std::cout << ", score \"" << PrintableText(status["1012"].get<std::string>()) << '"';
    if (report.contains("clipboard"))
        std::cout << ", clipboard \"" << PrintableText(report["clipboard"].get<std::string>()) << '"';
    if (report.contains("messages"))
        for (const auto& m : report["messages"]) std::cout << ", message \"" << PrintableText(m.get<std::string>()) << '"';
    std::cout << '\n' << std::flush;
}

}  // namespace

// Setup failures return at once; afterwards stdin is read until it ends or a line is too long, and
// the exit code is ExitUsage when any line failed.
int RunPlayCommand(const std::vector<std::string>& args, bool json) {
    std::vector<std::string> positional;
    std::string playerPath;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // --json may stand anywhere and turns JSON output on even when json came in false;
        // --player takes the next word, and every other word is positional.
        if (args[i] == "--json") {
            json = true;
        } else if (args[i] == "--player") {
            if (i + 1 >= args.size()) return UsageError("--player needs a file", Usage);
            playerPath = args[++i];
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 2) return UsageError("a collection file and a level number expected", Usage);
    std::int32_t level = 0;
    // The level must be at least 1 and fit in 32 bits; whether that slot exists is left to
    // OpenCollection.
    if (!ParseNumber(positional[1], level) || level < 1) {
        return UsageError("level number expected, got '" + InputExcerpt(positional[1]) + "'", Usage);
    }

    Session session;
    PlayController& play = session.play;
    if (!playerPath.empty()) {
        std::string path = playerPath;
        std::string name;
        PlayController::PlayerFromChosenFile(path, name);
        if (!play.SelectPlayer(path, name)) return Fail(session.window.messages.back(), json);
    }
    play.StartTimer();
    if (const std::string error = CannotRead(positional[0]); !error.empty()) return Fail(error, json);
    if (!play.OpenCollection(positional[0], static_cast<std::uint32_t>(level))) {
        std::string why;
        // Joins the logged messages with "; ". The missing level is named when nothing was logged
        // or a collection did load: with no messages level 7 gives "FILE: no level 7", with one
        // message M and a loaded collection "FILE: M; no level 7".
        for (const auto& m : session.window.messages) why += (why.empty() ? "" : "; ") + m;
        if (why.empty() || play.View().collection) {
            why += std::string(why.empty() ? "" : "; ") + "no level " + positional[1];
        }
        return Fail(positional[0] + ": " + why, json);
    }

    // A failed line sets ExitUsage but the session goes on with the next line.
    int code = ExitSuccess;
    std::string line;
    for (std::int64_t lineNo = 1;; ++lineNo) {
        const ReadResult read = ReadLineAtMost(stdin, MaxCommandLineBytes, line);
        // Failed stands for the end of input or a read error; the session ends with the code
        // gathered so far.
        if (read == ReadResult::Failed) break;
        if (read == ReadResult::TooLong) {
            // Skipping to the line's end could take forever on an endless input, so the session ends here.
            ReportError("line " + std::to_string(lineNo) + " is longer than " + std::to_string(MaxCommandLineBytes) +
                            " bytes (a paste holds at most the text of the longest solution a record can hold); "
                            "the session ends",
                        json);
            code = ExitUsage;
            break;
        }
        // Words already treats CR as white space, so dropping it here mainly keeps it out of a
        // pasted text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> words = Words(line);
        // Blank lines and lines whose first word starts with # give no output and leave the log
        // and copy mark as they were.
        if (words.empty() || words[0][0] == '#') continue;
        session.ForgetLine();
        std::string error;
        // The line is passed from its first word on, leading white space dropped, as the paste
        // branch requires.
        if (!session.Execute(line.substr(line.find(words[0])), words, error)) {
            code = ExitUsage;
            ReportError(error, json);
            continue;
        }
        const Json report = session.Report();
        if (json) {
            PrintLine(report);
        } else {
            PrintText(report);
        }
    }
    return code;
}
