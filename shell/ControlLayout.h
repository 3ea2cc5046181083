// Moves and stretches the window's controls when the window changes size; pure arithmetic, no Qt.
#pragma once

#include <cstdint>
#include <vector>

struct LayoutRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    bool operator==(const LayoutRect&) const = default;
};

// Edge flags, two bits an edge: 1 moves by the full change, 2 by the change times the edge's factor.
enum LayoutFlags : std::int32_t {
    LeftFull = 1, LeftShare = 2,
    RightFull = 4, RightShare = 8,
    TopFull = 16, TopShare = 32,
    BottomFull = 64, BottomShare = 128,
};

struct LayoutEntry {
    std::int32_t id = 0;
    LayoutRect reference;
    std::int32_t flags = 0;
    float leftFactor = 0;
    float rightFactor = 0;
    float topFactor = 0;
    float bottomFactor = 0;
};

// What the layout needs of a window: its client size and its controls' rectangles in client coordinates.
class LayoutHost {
public:
    virtual ~LayoutHost() = default;
    virtual void ClientSize(std::int32_t& width, std::int32_t& height) const = 0;
    // False when the window has no control with this id.
    virtual bool ControlRect(std::int32_t id, LayoutRect& rect) const = 0;
    virtual void MoveControl(std::int32_t id, const LayoutRect& rect) = 0;
    // Brackets one batch of moves, so that all controls move at once.
    virtual void BeginMoves() {}
    virtual void EndMoves() {}
};

class ControlLayout {
public:
    void Register(std::int32_t id, std::int32_t flags, float leftFactor = 0, float rightFactor = 0,
                  float topFactor = 0, float bottomFactor = 0);
    void Resize(std::int32_t cx, std::int32_t cy, LayoutHost* window);

    // The rectangle an entry gets for the current size; exposed for tests.
    LayoutRect Place(const LayoutEntry& entry) const;

    const std::vector<LayoutEntry>& Entries() const { return entries; }
    std::int32_t referenceWidth = 0;
    std::int32_t referenceHeight = 0;
    std::int32_t currentWidth = 0;
    std::int32_t currentHeight = 0;

private:
    void Capture(LayoutEntry& entry) const;

    LayoutHost* host = nullptr;
    std::vector<LayoutEntry> entries;
};

// The main window's sixteen registrations, in their order.
void RegisterMainControls(ControlLayout& layout);
