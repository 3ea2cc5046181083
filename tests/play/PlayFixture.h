// Shared set-up of the play tests: levels drawn as text in a temporary folder, a player file there,
// and the controller on the recording window.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "PlayControllerTestAccess.h"
#include "LevelText.h"
#include "TempFolder.h"
#include "play/PlayController.h"
#include "play/RecordingWindow.h"


enum class WithPlayer { Yes, No };

class PlayTest : public ::testing::Test {
protected:
    TempFolder folder;
    RecordingWindow window;
    PlayController play{window};

    std::string WriteFile(const std::string& name, const std::string& text) {
        const std::filesystem::path file = folder.path / name;
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }

    std::string PlayerPath() const { return (folder.path / "player.fvpr").string(); }

    // Opens text as the collection at level, with a fresh player file unless told otherwise, and lets
    // the first idle tick look the record up.
    void Open(const std::string& text, std::uint32_t level = 1, WithPlayer withPlayer = WithPlayer::Yes) {
        if (withPlayer == WithPlayer::Yes && !play.View().player) {
            ASSERT_TRUE(play.SelectPlayer(PlayerPath(), "player"));
        }
        play.StartTimer();
        // Each Open starts from levels without moves in progress, even when an earlier row played them.
        // The level in play is about to be replaced, so its moves need not be kept either.
        Internals::History(play).clear();
        Internals::RedoText(play).clear();
        Internals::Keeper(play).progress.entries.clear();
        ASSERT_TRUE(play.OpenCollection(WriteFile("levels.fvs", text), level));
        Tick();
        window.ClearLog();
    }

    void Tick(int count = 1) {
        for (int i = 0; i < count; ++i) play.OnTimer();
    }

    // Ticks while a run, take-back or redo goes on; answers the number of ticks.
    int RunOut(int limit = 100000) {
        int ticks = 0;
        while (ticks < limit && play.View().mode != PlayMode::Idle && play.View().mode != PlayMode::Solved &&
               play.View().mode != PlayMode::PersonSelected && play.View().mode != PlayMode::BoxSelected &&
               play.View().mode != PlayMode::BoxStuck) {
            play.OnTimer();
            ++ticks;
        }
        return ticks;
    }

    void Key(int key, bool ctrl = false, bool shift = false) {
        play.PreTranslateKey(key, ctrl, shift, KeyFocus::TopBar);
    }

    std::int32_t Cell(std::int32_t col, std::int32_t row) const { return row * play.View().board->width + col; }

    static char Symbol(std::uint8_t v, bool person) {
        if (v & SolidMask) return '#';
        if (person) return (v & TargetBit) ? '+' : '@';
        if ((v & BoxBit) && (v & TargetBit)) return '*';
        if (v & BoxBit) return '$';
        return (v & TargetBit) ? '.' : '-';
    }

    // The inner cells as rows of characters (# wall, @ person, + person on target, $ box, * box on
    // target, . target, - floor), so a test can compare whole positions.
    std::string Picture() const {
        std::string text;
        const Board& b = *play.View().board;
        for (std::int32_t row = 1; row < b.height - 1; ++row) {
            for (std::int32_t col = 1; col < b.width - 1; ++col) {
                const std::int32_t i = row * b.width + col;
                const std::uint8_t v = b.cells[static_cast<std::size_t>(i)];
                text += Symbol(v, i == b.personCell);
            }
            text += '\n';
        }
        return text;
    }
};

