// normalize: levels trimmed and drawn as the level editor saves them.
#include <iostream>

#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "editor/LevelDraft.h"
#include "records/TextEncoding.h"

namespace {

const char* const NormalizeUsage = "normalize FILE [N] [--json]";

}  // namespace

int RunNormalize(const Arguments& args, bool json) {
    if (args.empty() || args.size() > 2) return UsageError("normalize takes a collection file and a level number", NormalizeUsage);
    std::int32_t from = 1, to = 0;
    auto collection = std::make_unique<Collection>();
    if (args.size() == 2) {
        LevelSelection s;
        if (const int code = SelectLevel(args[0], args[1], NormalizeUsage, json, s)) return code;
        collection = std::move(s.collection);
        from = to = s.number;
    } else {
        if (const int code = OpenCollectionFile(args[0], json, *collection)) return code;
        to = collection->SlotCount() - 1;
    }

    Json levels = Json::array();
    bool first = true;
    for (std::int32_t n = from; n <= to; ++n) {
        if (!collection->IsLevel(n)) continue;
        const LevelDraft draft(*collection->levels[static_cast<std::size_t>(n)]);
        const std::vector<std::string> rows = draft.Rows();
        // The author a collection gives every level is not written again with the level, as the editor saves.
        const std::string author = draft.author != collection->author ? PrintableText(draft.author) : std::string();
        const std::string title = PrintableText(draft.title);
        if (json) {
            levels.push_back(Json{{"number", n}, {"rows", rows}, {"title", title}, {"author", author}});
            continue;
        }
        // Levels one after another, an empty line between them: a collection file itself.
        if (!first) std::cout << '\n';
        first = false;
        for (const std::string& row : rows) std::cout << row << '\n';
        if (!title.empty()) std::cout << "Title: " << title << '\n';
        if (!author.empty()) std::cout << "Author: " << author << '\n';
    }
    if (json) PrintJson(Json{{"file", args[0]}, {"levels", levels}});
    return ExitSuccess;
}
