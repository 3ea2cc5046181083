// Finding levels that left no Board behind from the gaps in the loaded line numbers.
#include <gtest/gtest.h>

#include <algorithm>

#include "CliRunner.h"
#include "cli/Commands.h"
#include "records/Collection.h"

namespace {

TEST(DroppedLevels, GapsInTheLoadedLinesAreReported) {
    TempFolder folder;
    const std::string path = folder.Write("three.fvs",
                                          "Title: three rooms\n"
                                          " # # # #\n"
                                          "# @ $ . #\n"
                                          " # # # #\n"
                                          "\n"
                                          " # # # #\n"
                                          "# @ $ . #\n"
                                          " # # # #\n"
                                          "Title: middle\n"
                                          " # # # #\n"
                                          "# @ $ . #\n"
                                          "\t# # # #");
    Collection collection;
    collection.Load(path);
    ASSERT_EQ(collection.SlotCount(), 4);
    EXPECT_TRUE(DroppedLevels(path, collection).empty());

    // A level the builder refused leaves its slot unused; empty slots stand in for that here.
    const std::pair<std::size_t, std::pair<int, int>> cases[] = {{2, {6, 8}}, {3, {10, 12}}, {1, {2, 4}}};
    for (const auto& [slot, lines] : cases) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        collection.levels[slot].reset();
        const auto dropped = DroppedLevels(path, collection);
        ASSERT_FALSE(dropped.empty());
        EXPECT_NE(std::find(dropped.begin(), dropped.end(), lines), dropped.end());
    }
    EXPECT_EQ(DroppedLevels(path, collection).size(), 3u);
}

}  // namespace
