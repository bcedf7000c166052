#pragma once
// How a room is filled: things hung on its walls, crowded on its shelf, leaning against the wall
// and heaped on its floor, each of a kind that suits the room, at several sizes and turns, the
// nearer ones drawn over the farther; among them the free places a level's start draws the wanted
// objects into, at the size of the things around them. The arrangement comes from the room's
// plan and its seed alone, so it is the same at every build.
#include "tools/datagen/Clutter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace datagen::arrange {

// Where in a room a band of things stands; the bands of the wall are drawn behind the others.
enum class Zone {
    Wall, // hung on the wall
    Shelf, // standing on a shelf or a sill, in two rows
    Lean, // tall things standing on the floor against the wall
    Floor, // large things on the floor along the wall
    Heap, // small things on the floor in front
};

struct Band {
    Zone zone;
    float x0, x1; // where the things stand, across
    float y0, y1; // and down (the point is where a thing's picture stands: its junction)
    float scale0, scale1; // the sizes they are drawn at
    float step; // the gap to the next thing, as a share of the thing's drawn width (below 1 overlaps)
};

// A thing the level puts at its own spot: a task object, or scenery a picture is built around.
struct Fixed {
    const char* object;
    float x, y;
    float angle = 0.0f, scale = 1.0f;
    bool hung = false; // on the wall (a kind of the clutter table says so itself)
};

// A stretch of the picture no band stands a thing in: what must stay in view (the chest, the
// clock, a difference) and what the backdrop shows (a window's view).
struct Clear {
    float x0, y0, x1, y1;
    bool whole = false; // no picture over it at all (else no thing's core)
};

struct Plan {
    uint64_t seed = 0;
    unsigned rooms = 0; // the rooms whose kinds may stand here (clutter::Room bits)
    bool scenery_only = false; // no takeable thing: a differences level makes every one a difference
    std::vector<Band> bands;
    std::vector<Fixed> fixed;
    std::vector<Clear> clear;
    std::vector<std::string> left_out; // kinds not drawn: those a task list names
    int free_places = 0; // taken from the small things of the shelf and the heaps, spread across
    float free_scale = 1.0f; // the size a free place draws a spare thing at
    float free_below = 1e9f; // no free place stands lower (what the panel would half hide)
    // The wanted things (the free places and the fixed things) drawn over the others: a pair's
    // first pick is the thing on top where it is clicked.
    bool wanted_on_top = false;
};

struct Piece {
    std::string object; // empty: a free place
    float x, y;
    float angle, scale;
    bool hung; // on the wall: behind what stands, and without a shadow on the floor
    int fixed = -1; // the index of the plan's fixed thing, or -1
};

// The pieces in drawing order, farthest first.
std::vector<Piece> Arrange(const Plan& plan);

} // namespace datagen::arrange
