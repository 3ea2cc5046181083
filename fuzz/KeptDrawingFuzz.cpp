// Fuzz target: the kept drawing of the level editor, read and written back.
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "editor/KeptDrawing.h"

namespace {

// Writes the drawing with the source path, level and stamp it was read with, so that a second
// reading can be compared with the first field by field and its text compared with the first text.
std::string TextOf(const KeptDrawing& kept) {
    return KeptDrawingText(*kept.draft, kept.sourcePath, kept.level, kept.stamp);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The string is built with the input's size, so zero bytes inside the input stay part of the
    // text.
    const KeptDrawing kept = ReadKeptDrawing(std::string(reinterpret_cast<const char*>(data), size));
    // An input the reader turns down is no finding; only a drawing that was accepted must survive
    // the round trip.
    if (!kept.draft) return 0;
    const std::string text = TextOf(kept);
    const KeptDrawing again = ReadKeptDrawing(text);
    Check(again.draft != nullptr, "a written drawing reads");
    const Board& a = kept.draft->Picture();
    const Board& b = again.draft->Picture();
    // The picture must come back whole: its size, the person's cell and every cell code.
    Check(a.width == b.width && a.height == b.height && a.personCell == b.personCell && a.cells == b.cells,
          "the cells and the person read back");
    Check(again.sourcePath == kept.sourcePath && again.level == kept.level && again.stamp.size == kept.stamp.size &&
              again.stamp.modified == kept.stamp.modified,
          "where it came from reads back");
    // The first write may reshape fuzzed text, but the text written from the drawing read back
    // must not change again.
    Check(TextOf(again) == text, "writing a drawing read back gives the same text");
    return 0;
}
