// The control layout: how each registered control follows a change of the window's size.
#include "shell/ControlLayout.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Stands in for the window. It keeps control rectangles in a map by id and counts every move.
class FakeHost : public LayoutHost {
public:
    // 716 by 184 is twice 358 by 92, the extent of the controls in the table below, so it is the
    // size they were laid out for.
    std::int32_t width = 716;
    std::int32_t height = 184;
    std::map<std::int32_t, LayoutRect> controls;
    int moves = 0;

    void ClientSize(std::int32_t& w, std::int32_t& h) const override {
        w = width;
        h = height;
    }
    // Returning false for an unknown id lets the layout pass over a control that does not exist.
    bool ControlRect(std::int32_t id, LayoutRect& rect) const override {
        auto it = controls.find(id);
        if (it == controls.end()) return false;
        rect = it->second;
        return true;
    }
    // Writing through operator[] would add an entry for an unknown id, which is how a move of a
    // missing control would show up.
    void MoveControl(std::int32_t id, const LayoutRect& rect) override {
        controls[id] = rect;
        ++moves;
    }
};

// The main window's controls at twice their dialog-unit positions.
FakeHost MainWindow() {
    FakeHost host;
    const struct { std::int32_t id, x, y, w, h; } table[] = {
        {1003, 0, 0, 358, 16}, {1006, 38, 2, 116, 48}, {1004, 181, 2, 32, 12}, {1005, 304, 24, 11, 14},
        {1044, 159, 4, 20, 8}, {1007, 0, 80, 358, 12}, {1009, 215, 2, 30, 12}, {1010, 0, 80, 46, 12},
        {1011, 46, 80, 46, 12}, {1045, 252, 4, 22, 8}, {1008, 276, 2, 80, 48}, {1012, 270, 80, 88, 12},
        {1014, 230, 82, 38, 10}, {1015, 91, 80, 46, 12}, {1016, 137, 80, 46, 12}, {1017, 184, 80, 46, 12},
    };
    // Turns x, y, width and height into left, top, right and bottom, doubled. For example, 1006
    // becomes {76, 4, 384, 100}.
    for (const auto& c : table) host.controls[c.id] = {2 * c.x, 2 * c.y, 2 * (c.x + c.w), 2 * (c.y + c.h)};
    return host;
}

// The expected change of each edge of one control after a resize.
struct EdgeShift {
    std::int32_t id, left, top, right, bottom;
};

// The bottom row of controls shares the extra width in fixed parts: 15, 15, 15, 15, 15, 10 and 15
// out of 100. Each control's left edge is the sum of the shares before it, so 1012 moves its left
// edge by 85 and its right edge by 100. Narrowing applies the same parts with the opposite sign.
TEST(ControlLayout, FollowsSizeChangesByEdgeFlags) {
    const struct {
        const char* name;
        std::int32_t dx, dy;
        std::vector<EdgeShift> shifts;
    } cases[] = {
        {"wider by 100",
         100,
         0,
         {{1003, 0, 0, 100, 0}, {1006, 0, 0, 100, 0}, {1044, 100, 0, 100, 0}, {1004, 100, 0, 100, 0},
          {1005, 100, 0, 100, 0}, {1008, 100, 0, 100, 0}, {1007, 0, 0, 100, 0}, {1010, 0, 0, 15, 0},
          {1011, 15, 0, 30, 0}, {1015, 30, 0, 45, 0}, {1016, 45, 0, 60, 0}, {1017, 60, 0, 75, 0},
          {1014, 75, 0, 85, 0}, {1012, 85, 0, 100, 0}}},
        {"narrower by 100",
         -100,
         0,
         {{1003, 0, 0, -100, 0}, {1008, -100, 0, -100, 0}, {1010, 0, 0, -15, 0}, {1012, -85, 0, -100, 0}}},
        {"taller by 40",
         0,
         40,
         {{1003, 0, 0, 0, 0}, {1008, 0, 0, 0, 0}, {1007, 0, 40, 0, 40}, {1010, 0, 40, 0, 40}, {1012, 0, 40, 0, 40}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHost host = MainWindow();
        const FakeHost before = host;
        ControlLayout layout;
        RegisterMainControls(layout);
        // A first resize with a host must leave every control where it is. The later shifts are
        // measured from the host's size of 716 by 184.
        layout.Resize(0, 0, &host);
        EXPECT_EQ(host.moves, 0);
        // The host's own width and height never change, so the next resize back to them returns to
        // the reference size.
        layout.Resize(host.width + c.dx, host.height + c.dy, &host);
        for (const EdgeShift& s : c.shifts) {
            SCOPED_TRACE(s.id);
            const LayoutRect& a = before.controls.at(s.id);
            const LayoutRect& b = host.controls.at(s.id);
            EXPECT_EQ(b.left - a.left, s.left);
            EXPECT_EQ(b.top - a.top, s.top);
            EXPECT_EQ(b.right - a.right, s.right);
            EXPECT_EQ(b.bottom - a.bottom, s.bottom);
        }
        // Going back to the reference size restores every control exactly.
        layout.Resize(host.width, host.height, &host);
        // Exact equality for every control means rounding may not drift across a resize out and
        // back.
        for (const auto& [id, rect] : before.controls) EXPECT_EQ(host.controls.at(id), rect) << id;
    }
}

TEST(ControlLayout, IgnoresDuplicatesAndMissingControls) {
    FakeHost host = MainWindow();
    // With 1009 gone, ControlRect fails for it, and the layout must skip it.
    host.controls.erase(1009);
    ControlLayout layout;
    RegisterMainControls(layout);
    // Registering 1003 a second time, with different flags, must not add an entry. The count stays
    // at the 16 that RegisterMainControls registers.
    layout.Register(1003, 0);
    EXPECT_EQ(layout.Entries().size(), 16u);
    layout.Resize(0, 0, &host);
    layout.Resize(host.width + 10, host.height, &host);
    // MoveControl would create the entry, so its absence shows that the missing control was never
    // moved.
    EXPECT_EQ(host.controls.count(1009), 0u);
    // An unbound layout does nothing.
    ControlLayout unbound;
    unbound.Register(1003, RightFull);
    // Resizing with no host must not take a reference size, so referenceWidth stays 0.
    unbound.Resize(800, 600, nullptr);
    EXPECT_EQ(unbound.referenceWidth, 0);
}

}  // namespace
