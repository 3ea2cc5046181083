// The English words of the status line and the top bar.
#include "play/ShownTexts.h"

#include <cstdio>

namespace {
// Formats one number into a 48-byte buffer; snprintf cuts a longer result short rather than
// overrunning, and each format here holds a single %lld.
std::string Format(const char* format, long long value) {
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}
}  // namespace

// The count is widened to long long to match %lld, so 12 gives "of 12".
std::string LevelCountText(std::uint32_t levelCount) { return Format("of %lld", static_cast<long long>(levelCount)); }

// An empty name means no record file is open.
std::string PlayerText(const std::string& name) { return name.empty() ? NotSavedPlayerText : name; }

std::string CounterText(Counter which, const MoveCounts& counts) {
    switch (which) {
    case Counter::Pushes: return Format(" Pushes %lld", counts.pushes);
    case Counter::Moves: return Format(" Moves %lld", counts.moves);
    case Counter::InLine: return Format(" In-line: %lld", counts.inLine);
    case Counter::Change: return Format(" Change: %lld", counts.change);
    case Counter::Steps: return Format(" Steps: %lld", counts.steps);
    }
    return {};
}
