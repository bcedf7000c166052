#pragma once

// The flag bits that every update, draw and hit-search walk carries down the widget tree.

namespace Engine {

namespace WidgetFlag {
enum : int {
    Update = 1, // the node's Update and UpdateFraction run
    Repaint = 2, // the node is marked dirty on every update walk
    Draw = 4, // the node's Draw runs
    Clip = 8, // drawing is clipped to the node's rectangle (when its clip field is set)
    Mouse = 16, // the node and its subtree can be found under the mouse
    Focus = 32, // the node may keep the keyboard focus across a modal change
};
} // namespace WidgetFlag

// A change of flags: (f | add) & ~remove.
struct FlagsChange {
    int mAddFlags = 0;
    int mRemoveFlags = 0;

    FlagsChange() = default;
    FlagsChange(int addFlags, int removeFlags) : mAddFlags(addFlags), mRemoveFlags(removeFlags) { }

    int Apply(int flags) const { return (flags | mAddFlags) & ~mRemoveFlags; }
    bool Removes(int flag) const { return (mRemoveFlags & flag) != 0; }
};

// What a walk carries: the flags of nodes above the base-modal widget, those of nodes below it,
// and whether the walk has passed the base-modal widget.
struct TraversalFlags {
    int mAboveFlags = 0;
    int mBelowFlags = 0;
    bool mIsAbove = false;

    int GetFlags() const { return mIsAbove ? mAboveFlags : mBelowFlags; }
};

// Click counts of mouse events: 3 is one middle click, a negative count is the right button
// with |count| clicks, anything else the left button with that many clicks.
struct ClickCount {
    static int Button(int count) { return count == 3 ? 2 : (count < 0 ? 1 : 0); }
    static int Clicks(int count) { return count == 3 ? 1 : (count < 0 ? -count : count); }
    // The bit of the button in the held-button masks: 1 left, 2 right, 4 middle.
    static int Bit(int count) { return count < 0 ? 2 : (count == 3 ? 4 : 1); }
};

} // namespace Engine
