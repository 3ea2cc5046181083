// The generating thread writes its level once and raises finished; the window's thread reads it only after that.
#include "play/RandomLevelTask.h"

#include <filesystem>
#include <thread>
#include <utility>

#include "board/LevelDrawing.h"
#include "records/Collection.h"
#include "records/PlayerHome.h"
#include "records/WholeFile.h"

void RandomLevelTask::Start(const RandomRequest& request) {
    Cancel();
    auto started = std::make_shared<Work>();
    started->request = request;
    try {
        // Detached: nobody ever waits for it. Its share of the work is let go when it returns.
        std::thread([state = started, generate = generateFunction] {
            RandomControl control;
            control.stop = &state->stop;
            control.progress = [s = state.get()](const RandomProgress& p) { s->share.store(p.share, std::memory_order_relaxed); };
            state->outcome = generate(state->request, control, state->level);
            state->finished.store(true, std::memory_order_release);
        }).detach();
    } catch (const std::system_error&) {
        started->outcome = RandomOutcome::Failed;
        started->finished.store(true, std::memory_order_release);
    }
    work = std::move(started);
}

void RandomLevelTask::Cancel() {
    if (!work) return;
    work->stop = true;
    WindingDown();  // forgets the generations that have ended
    if (!work->finished.load(std::memory_order_acquire)) cancelled.push_back(work);
    work.reset();
}

bool RandomLevelTask::TakeResult(RandomOutcome& outcome, HardLevel& level) {
    if (!work || !work->finished.load(std::memory_order_acquire)) return false;
    outcome = work->outcome;
    level = std::move(work->level);
    work.reset();
    return true;
}

int RandomLevelTask::WindingDown() {
    std::erase_if(cancelled, [](const std::weak_ptr<Work>& w) { return w.expired(); });
    return static_cast<int>(cancelled.size());
}

std::string RandomCollectionPath(const std::string& dataFolder) {
    if (dataFolder.empty()) return {};
    return (std::filesystem::path(dataFolder) / "random.fvs").string();
}

std::int32_t AppendRandomLevel(const std::string& path, const Board& level, const std::string& title, std::string& error) {
    error.clear();
    const std::filesystem::path file(path);
    if (path.empty() || !MakeFolder(file.parent_path().string())) {
        error = "There is no data folder for the random levels.";
        return 0;
    }
    // Read whole and written whole like every other file of the data folder: a second game adding a level
    // at the same moment cannot interleave its lines with these, and a full disk leaves the old file.
    std::string text;
    const FileResult read = ReadWholeFile(path, static_cast<std::uint64_t>(MaxCollectionBytes), text);
    if (!read.Ok() && read.cause != FileCause::Missing) {
        error = "The random level could not be added to " + DescribeFileResult(read);
        return 0;
    }
    if (text.empty()) text = "Title: Random levels\n";
    if (text.back() != '\n' && text.back() != '\r') text += '\n';
    text += '\n';
    for (const std::string& row : DrawRoom(level)) text += row + '\n';
    text += "Title: " + title + '\n';
    if (const FileResult written = WriteWholeFile(path, text); !written.Ok()) {
        error = "The random level could not be written to " + DescribeFileResult(written);
        return 0;
    }
    // The level is the file's last one, as the game reads it.
    Collection written;
    written.LoadText(text, file.filename().string());
    const std::int32_t number = written.SlotCount() - 1;
    if (number < 1 || !written.IsLevel(number)) {
        error = "The random level could not be read back from " + path + ".";
        return 0;
    }
    return number;
}
