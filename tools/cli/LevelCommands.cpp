// Subcommands that read a collection: check, show, verify, key, plan, reach, boxes.
#include <algorithm>
#include <cstdio>
#include <iostream>

#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "board/LevelDrawing.h"
#include "cli/MoveReplay.h"
#include "cli/TextOutput.h"
#include "board/PositionKey.h"
#include "records/MoveText.h"

namespace {

const char* const CheckUsage = "check FILE [--lint [--solve S]] [--json]";
const char* const ShowUsage = "show FILE N [--json]";
const char* const VerifyUsage = "verify FILE N [MOVES] [--json]   (MOVES from stdin when absent)";
const char* const KeyUsage = "key FILE N [--json]";
const char* const PlanUsage = "plan FILE N BOX TARGET [--json]";
const char* const ReachUsage = "reach FILE N BOX [--json]";
const char* const BoxesUsage = "boxes FILE N TARGET [--json]";

// Names the level's number and its first and last line in the file; snprintf cuts the text at 127
// characters.
std::string NoPersonMessage(const Board& level) {
    char text[128];
    std::snprintf(text, sizeof text, "Invalid Favagon level %d (lines %d - %d) no person!", level.number,
                  level.firstLine, level.lastLine);
    return text;
}

// Counts inner cells, border rows and columns skipped, whose bits under SolidMask | mask equal
// mask: all of mask set, any other SolidMask bit clear. On a 5 x 4 board it looks at rows 1 and 2,
// columns 1 to 3, six cells.
int CountInner(const Board& level, std::uint8_t mask) {
    int count = 0;
    for (std::int32_t r = 1; r < level.height - 1; ++r)
        for (std::int32_t c = 1; c < level.width - 1; ++c)
            if ((level.cells[static_cast<std::size_t>(r * level.width + c)] & (SolidMask | mask)) == mask) ++count;
    return count;
}

// Gives the same five counts as CountsText, as JSON keys instead of one readable line.
Json CountsJson(const MoveCounts& counts) {
    return Json{{"pushes", counts.pushes},
                {"moves", counts.moves},
                {"change", counts.change},
                {"inLine", counts.inLine},
                {"steps", counts.steps}};
}

std::string CountsText(const MoveCounts& counts) {
    return "pushes " + std::to_string(counts.pushes) + ", moves " + std::to_string(counts.moves) + ", in-line " +
           std::to_string(counts.inLine) + ", change " + std::to_string(counts.change) + ", steps " +
           std::to_string(counts.steps);
}

// Plural(1, "box", "boxes") gives "1 box"; Plural(0, "box", "boxes") gives "0 boxes".
std::string Plural(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// One line of the readable check report: number, title, inner size, boxes.
std::string LevelLine(const Board& level, int boxes) {
    constexpr std::size_t TitleColumns = 30;
    const std::string title = PrintableText(level.title.empty() ? "(untitled)" : level.title);
    std::size_t shown = 0;  // code points, so that accented titles line up
    // UTF-8 continuation bytes (10xxxxxx) are not counted, so each code point counts once.
    for (char c : title)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++shown;
    char number[16];
    std::snprintf(number, sizeof number, "%4d  ", level.number);
    char size[32];
    std::snprintf(size, sizeof size, "%3d x %-3d ", level.width - 2, level.height - 2);
    // The title is padded to 30 columns with one space at least: 12 code points get 18 spaces, 35
    // get 1. The size shown is the inner one, border excluded.
    return number + title + std::string(shown < TitleColumns ? TitleColumns - shown : 1, ' ') + size +
           Plural(boxes, "box", "boxes");
}

}  // namespace

int RunCheck(const Arguments& args, bool json) {
    // --lint anywhere hands the command to RunLint with every "--lint" removed from the arguments.
    if (std::find(args.begin(), args.end(), "--lint") != args.end()) {
        Arguments rest;
        for (const std::string& a : args)
            if (a != "--lint") rest.push_back(a);
        return RunLint(rest, json);
    }
    if (args.size() != 1) return UsageError("check takes one collection file", CheckUsage);
    const std::string& path = args[0];
    if (const std::string error = CannotRead(path); !error.empty()) return Fail(error, json);
    Collection collection;
    collection.Load(path);

    // Nothing is kept per level beyond the collection itself: a file of a million tiny levels is printed a
    // level at a time.
    Json errors = Json::array();
    Json dropped = Json::array();
    std::int32_t playable = 0;
    // An empty slot is passed over, a level without a person becomes an error, and every other
    // level counts as playable.
    for (std::int32_t n = 1; n < collection.SlotCount(); ++n) {
        const Board* level = collection.levels[static_cast<std::size_t>(n)].get();
        if (!level) continue;
        if (level->personCell < 0) {
            errors.push_back(NoPersonMessage(*level));
        } else {
            ++playable;
        }
    }
    // Each dropped level, given by its first and last line, appears both in the dropped list and
    // among the errors.
    for (const auto& [first, last] : collection.dropped) {
        dropped.push_back(Json{{"firstLine", first}, {"lastLine", last}});
        errors.push_back("Level at lines " + std::to_string(first) + " - " + std::to_string(last) +
                         " is too large and was dropped (a level may be " +
                         std::to_string(MaxLevelSide) + " cells across and down at most)");
    }
    // MaxCollectionBytes >> 20 gives the limit in MB; only a file under the limit that yields no
    // slots gets the plain invalid-file message.
    if (collection.tooLarge)
        errors.push_back("Invalid file with Favagon levels! The file is larger than " +
                         std::to_string(MaxCollectionBytes >> 20) + " MB, the largest collection accepted");
    else if (collection.SlotCount() == 0)
        errors.push_back("Invalid file with Favagon levels!");

    // Exit 1 when not one level is playable, even though the report is still printed.
    const int code = playable == 0 ? ExitNoResult : ExitSuccess;
    // Errors go to stderr before any report, in both output modes.
    for (const auto& e : errors) std::cerr << path << ": " << e.get<std::string>() << '\n';
    // Walks the slots again rather than keeping a list, so only the collection stays in memory.
    auto eachPlayable = [&](auto&& take) {
        for (std::int32_t n = 1; n < collection.SlotCount(); ++n) {
            const Board* level = collection.levels[static_cast<std::size_t>(n)].get();
            if (level && level->personCell >= 0) take(*level);
        }
    };
    if (json) {
        // The whole object as PrintJson would write it, with the levels' array written one level at a time
        // where the empty one stands.
        const std::string whole = JsonText(Json{{"file", path},
                                       {"title", ToUtf8(collection.title)},
                                       {"author", ToUtf8(collection.author)},
                                       {"displayName", ToUtf8(collection.DisplayName())},
                                       {"slots", std::max(collection.SlotCount() - 1, 0)},
                                       {"levels", Json::array()},
                                       {"dropped", dropped},
                                       {"errors", errors}});
        // No string of the dump holds a line break, so this is the key itself.
        const std::string levelsKey = "\n  \"levels\": [";
        // The dump writes the empty levels array as "[]"; split falls just after its "[", so the
        // first part ends there and the rest starts with "]".
        const std::size_t split = whole.find(levelsKey) + levelsKey.size();
        std::cout << whole.substr(0, split);
        bool firstLevel = true;
        eachPlayable([&](const Board& level) {
            const std::string text = JsonText(Json{{"number", level.number},
                                    {"firstLine", level.firstLine},
                                    {"lastLine", level.lastLine},
                                    {"width", level.width},
                                    {"height", level.height},
                                    {"personCell", level.personCell},
                                    {"openTargets", level.openTargets},
                                    {"boxes", CountInner(level, BoxBit)},
                                    {"targets", CountInner(level, TargetBit)},
                                    {"mouseAllowed", level.mouseAllowed},
                                    {"title", ToUtf8(level.title)},
                                    {"author", ToUtf8(level.author)}});
            // The comma goes before every level but the first, and each line break of a level's
            // dump gets four more spaces so its lines sit inside the array.
            std::string indented = firstLevel ? "\n    " : ",\n    ";
            for (const char c : text) {
                indented += c;
                if (c == '\n') indented += "    ";
            }
            std::cout << indented;
            firstLevel = false;
        });
        // With no playable level the array stays "[]"; otherwise the closing bracket goes on its
        // own line at the array's indent.
        if (!firstLevel) std::cout << "\n  ";
        std::cout << whole.substr(split) << '\n';
        return code;
    }
    // A file with no slots prints nothing on stdout in text mode, its errors having gone to
    // stderr.
    if (collection.SlotCount() == 0) return code;
    std::cout << PrintableText(collection.DisplayName());
    if (!collection.author.empty()) std::cout << " by " << PrintableText(collection.author);
    std::cout << "\n" << Plural(collection.SlotCount() - 1, "level", "levels") << " in " << path;
    // The playable count is shown only when it differs from the slot count: 10 slots (SlotCount()
    // 11) with 9 playable adds ", 9 playable".
    if (playable + 1 != collection.SlotCount()) std::cout << ", " << playable << " playable";
    std::cout << "\n\n";
    eachPlayable([](const Board& level) { std::cout << LevelLine(level, CountInner(level, BoxBit)) << '\n'; });
    return code;
}

int RunShow(const Arguments& args, bool json) {
    if (args.size() != 2) return UsageError("show takes a collection file and a level number", ShowUsage);
    LevelSelection s;
    if (const int code = SelectLevel(args[0], args[1], ShowUsage, json, s)) return code;
    const Board& level = *s.level;
    if (json) {
        // The raw cell array goes out as hex bytes.
        PrintJson(Json{{"number", level.number},
                       {"width", level.width},
                       {"height", level.height},
                       {"personCell", level.personCell},
                       {"openTargets", level.openTargets},
                       {"cells", HexBytes(level.cells.data(), level.cells.size())}});
        return ExitSuccess;
    }
    // The drawing followed by the title is itself a collection file of one level.
    for (const auto& row : DrawLevel(level)) std::cout << row << '\n';
    if (!level.title.empty()) std::cout << "Title: " << PrintableText(level.title) << '\n';
    return ExitSuccess;
}

int RunVerify(const Arguments& args, bool json) {
    // File and number are required; further words are the moves, and without them stdin supplies
    // the moves.
    if (args.size() < 2) return UsageError("verify takes a collection file, a level number and moves", VerifyUsage);
    LevelSelection s;
    if (const int code = SelectLevel(args[0], args[1], VerifyUsage, json, s)) return code;
    std::string moves;
    if (const int code = ReadMoves(args, 2, json, moves)) return code;
    const auto copy = CopyBoard(*s.level);
    const ReplayReport report = ReplayMoves(*copy, moves);
    if (json) {
        Json out = CountsJson(report.counts);
        out["legal"] = report.legal;
        out["firstIllegal"] = report.firstIllegal;
        out["solved"] = report.solved;
        out["length"] = moves.size();
        PrintJson(out);
        // Exit 0 only when every move is allowed and the level ends solved.
        return report.legal && report.solved ? ExitSuccess : ExitNoResult;
    }
    // firstIllegal counts from 0, so firstIllegal 4 prints as move 5 with the letter at index 4,
    // and the verdict is that of the position before it.
    if (report.legal)
        std::cout << "All " << moves.size() << " moves are allowed;";
    else
        std::cout << "Move " << report.firstIllegal + 1 << " ('" << moves[static_cast<std::size_t>(report.firstIllegal)]
                  << "') is not allowed; before it";
    std::cout << " the level is " << (report.solved ? "solved" : "not solved") << ".\n"
              << CountsText(report.counts) << '\n';
    return report.legal && report.solved ? ExitSuccess : ExitNoResult;
}

int RunKey(const Arguments& args, bool json) {
    if (args.size() != 2) return UsageError("key takes a collection file and a level number", KeyUsage);
    LevelSelection s;
    if (const int code = SelectLevel(args[0], args[1], KeyUsage, json, s)) return code;
    const PositionKey key = s.level->ComputeKey();
    // An empty key is reported as a failure instead of being printed.
    if (key.Empty()) return Fail("the key of level " + args[1] + " could not be computed", json);
    const std::string picture = HexBytes(key.picture.data(), key.picture.size());
    if (json) {
        PrintJson(Json{{"keyWidth", key.width},
                       {"keyHeight", key.height},
                       {"keyPlayer", key.player},
                       {"keyLength", key.length},
                       {"keyTransform", key.transform},
                       {"keyPicture", picture}});
        return ExitSuccess;
    }
    std::cout << "picture " << key.width << " x " << key.height << ", person at " << key.player << ", symmetry "
              << key.transform << ", " << key.length << " bytes:\n"
              << picture << '\n';
    return ExitSuccess;
}

int RunPlan(const Arguments& args, bool json) {
    if (args.size() != 4) return UsageError("plan takes a file, a level number, a box cell and a target cell", PlanUsage);
    LevelSelection s;
    if (const int code = SelectLevel(args[0], args[1], PlanUsage, json, s)) return code;
    std::int32_t box = 0;
    std::int32_t target = 0;
    if (const int code = ParseCell(args[2], *s.level, "box", PlanUsage, json, box)) return code;
    if (const int code = ParseCell(args[3], *s.level, "target", PlanUsage, json, target)) return code;
    std::string text;
    std::int32_t pushes = s.level->PushPath(box, target, text);
    // PushPath's text comes back in reverse order and is turned round, so "rlu" becomes "ulr".
    std::string path(text.rbegin(), text.rend());
    // A count below 1 means no push path: reported as -1 with an empty path, and exit 1.
    if (pushes < 1) {
        pushes = -1;
        path.clear();
    }
    if (json)
        PrintJson(Json{{"pushes", pushes}, {"path", path}});
    else if (pushes < 1)
        std::cout << "The box on cell " << box << " cannot be pushed to cell " << target << ".\n";
    else
        std::cout << Plural(pushes, "push", "pushes") << ": " << path << '\n';
    return pushes < 1 ? ExitNoResult : ExitSuccess;
}

int RunReach(const Arguments& args, bool json) {
    if (args.size() != 3) return UsageError("reach takes a file, a level number and a box cell", ReachUsage);
    LevelSelection s;
    if (const int code = SelectLevel(args[0], args[1], ReachUsage, json, s)) return code;
    std::int32_t box = 0;
    if (const int code = ParseCell(args[2], *s.level, "box", ReachUsage, json, box)) return code;
    const CellMap map = s.level->PushReachMap(box);
    Json cells = Json::array();
    for (std::size_t i = 0; i < map.size(); ++i)
        if (map[i] == 1) cells.push_back(i);
    if (json) {
        PrintJson(Json{{"cells", cells}});
    } else if (cells.empty()) {
        std::cout << "The box on cell " << box << " cannot be pushed.\n";
    } else {
        std::cout << "The box on cell " << box << " can be brought to " << Plural(static_cast<int>(cells.size()), "cell", "cells") << ":";
        for (const auto& c : cells) std::cout << ' ' << c.get<int>();
        std::cout << '\n';
    }
    return cells.empty() ? ExitNoResult : ExitSuccess;
}

int RunBoxes(const Arguments& args, bool json) {
    if (args.size() != 3) return UsageError("boxes takes a file, a level number and a target cell", BoxesUsage);
    LevelSelection s;
    if (const int code = SelectLevel(args[0], args[1], BoxesUsage, json, s)) return code;
    std::int32_t target = 0;
    if (const int code = ParseCell(args[2], *s.level, "target", BoxesUsage, json, target)) return code;
    std::int32_t bestBox = -1;
    const CellMap map = s.level->BoxesReaching(target, bestBox);
    Json boxes = Json::object();
    for (std::size_t i = 0; i < map.size(); ++i)
        if (map[i] > 0) boxes[std::to_string(i)] = map[i];
    if (json) {
        PrintJson(Json{{"boxes", boxes}, {"bestBox", bestBox}});
    } else if (boxes.empty()) {
        std::cout << "No box can be pushed onto cell " << target << ".\n";
    } else {
        for (const auto& [cell, pushes] : boxes.items())
            std::cout << "box on cell " << cell << ": " << Plural(pushes.get<int>(), "push", "pushes") << '\n';
        std::cout << "best box: " << bestBox << '\n';
    }
    // Exit 1 when no box can be pushed onto the target.
    return boxes.empty() ? ExitNoResult : ExitSuccess;
}
