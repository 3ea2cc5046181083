// Control layout arithmetic: each edge of a control follows the window's size change by its flags.
#include "shell/ControlLayout.h"

#include <algorithm>

namespace {
// A proportional edge is computed in floating point and truncated toward zero.
std::int32_t MoveEdge(std::int32_t edge, std::int32_t flags, std::int32_t change, float factor) {
    // Only the low two bits count, so callers shift each edge's bits down; 0 and 3 both leave the
    // edge where it was, and a change of 200 with factor 0.15 moves an edge by 30.
    switch (flags & 3) {
    case 1: return edge + change;
    case 2: return edge + static_cast<std::int32_t>(static_cast<float>(change) * factor);
    default: return edge;
    }
}
}

void ControlLayout::Register(std::int32_t id, std::int32_t flags, float leftFactor, float rightFactor,
                             float topFactor, float bottomFactor) {
    // An id registered twice keeps its first registration.
    if (std::any_of(entries.begin(), entries.end(), [id](const LayoutEntry& e) { return e.id == id; })) return;
    LayoutEntry entry{id, {}, flags, leftFactor, rightFactor, topFactor, bottomFactor};
    // Without a host the reference stays empty until the first real size in Resize captures it.
    if (host) Capture(entry);
    entries.push_back(entry);
}

void ControlLayout::Capture(LayoutEntry& entry) const {
    LayoutRect rect;
    if (host && host->ControlRect(entry.id, rect)) entry.reference = rect;
}

LayoutRect ControlLayout::Place(const LayoutEntry& entry) const {
    // Changes are measured from the reference size, so each resize recomputes every edge from the
    // captured rectangle rather than adding up rounding.
    const std::int32_t dx = currentWidth - referenceWidth;
    const std::int32_t dy = currentHeight - referenceHeight;
    LayoutRect r = entry.reference;
    if (dx != 0) {
        r.left = MoveEdge(entry.reference.left, entry.flags, dx, entry.leftFactor);
        r.right = MoveEdge(entry.reference.right, entry.flags >> 2, dx, entry.rightFactor);
    }
    if (dy != 0) {
        r.top = MoveEdge(entry.reference.top, entry.flags >> 4, dy, entry.topFactor);
        r.bottom = MoveEdge(entry.reference.bottom, entry.flags >> 6, dy, entry.bottomFactor);
    }
    return r;
}

void ControlLayout::Resize(std::int32_t cx, std::int32_t cy, LayoutHost* window) {
    if (window && !host) {
        host = window;
        if (cx == 0 && cy == 0) host->ClientSize(cx, cy);
    }
    if (!host) return;
    // The first non-zero size becomes the reference: every control's present rectangle is captured
    // and nothing moves.
    if (referenceWidth == 0 && referenceHeight == 0 && cx != 0 && cy != 0) {
        referenceWidth = cx;
        referenceHeight = cy;
        currentWidth = cx;
        currentHeight = cy;
        for (LayoutEntry& entry : entries) Capture(entry);
        return;
    }
    if (cx == 0 && cy == 0 && window) window->ClientSize(cx, cy);
    currentWidth = cx;
    currentHeight = cy;
    host->BeginMoves();
    for (LayoutEntry& entry : entries) {
        LayoutRect present;
        if (!host->ControlRect(entry.id, present)) continue;
        const LayoutRect& ref = entry.reference;
        // A reference with zero width and zero height is treated as never captured and is taken
        // from the control as it stands now.
        if (ref.left == ref.right && ref.top == ref.bottom) Capture(entry);
        const LayoutRect target = Place(entry);
        // Controls already in place are not moved.
        if (!(target == present)) host->MoveControl(entry.id, target);
    }
    host->EndMoves();
}

void RegisterMainControls(ControlLayout& layout) {
    // Status strip controls move down by the full height change.
    const std::int32_t status = TopFull | BottomFull;
    layout.Register(1003, RightFull);
    layout.Register(1006, RightFull);
    // Both edges move by the full change, so these keep their width and stay at the right.
    for (std::int32_t id : {1044, 1045, 1004, 1009, 1008, 1005}) layout.Register(id, LeftFull | RightFull);
    layout.Register(1007, RightFull | status);
    // Adjacent factors match so cells meet: with a width gain of 200, this right edge and the next
    // control's left edge both move 30, and the last cell's right edge moves the full 200.
    layout.Register(1010, RightShare | status, 0.0f, 0.15f);
    layout.Register(1011, LeftShare | RightShare | status, 0.15f, 0.3f);
    layout.Register(1015, LeftShare | RightShare | status, 0.3f, 0.45f);
    layout.Register(1016, LeftShare | RightShare | status, 0.45f, 0.6f);
    layout.Register(1017, LeftShare | RightShare | status, 0.6f, 0.75f);
    layout.Register(1014, LeftShare | RightShare | status, 0.75f, 0.85f);
    layout.Register(1012, LeftShare | RightFull | status, 0.85f, 0.0f);
}
