// Filling a room band by band: each band deals the kinds that suit its zone and the room from a
// shuffled deck, so that every suitable kind comes round before one comes twice, and stands them
// side by side at random sizes, overlapping their neighbours by the band's step.
#include "tools/datagen/places/Arrangement.h"

#include "tools/datagen/Random.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string_view>

namespace datagen::arrange {

namespace {

using clutter::Kind;
using clutter::Size;
using clutter::Stand;

bool Suits(const Kind& kind, Zone zone)
{
    switch (zone) {
    case Zone::Wall:
        return kind.stand == Stand::Wall;
    case Zone::Shelf:
    case Zone::Heap:
        return (kind.stand == Stand::Shelf || kind.stand == Stand::Table) && kind.size == Size::Small;
    case Zone::Lean:
        return kind.stand == Stand::Lean;
    case Zone::Floor:
        return kind.stand == Stand::Floor;
    }
    return false;
}

// About how wide a kind's picture draws its thing at scale 1.
float DrawnWidth(const Kind& kind)
{
    switch (kind.size) {
    case Size::Small:
        return 0.55f * static_cast<float>(kind.Width());
    case Size::Large:
        return 0.7f * static_cast<float>(kind.Width());
    case Size::Tall:
        return 0.4f * static_cast<float>(kind.Width());
    }
    return static_cast<float>(kind.Width());
}

// The kinds of one zone, dealt in shuffled rounds.
class Deck {
public:
    Deck(std::vector<const Kind*> kinds, Rng& rng) : mKinds(std::move(kinds)), mRng(rng) { }
    bool Empty() const { return mKinds.empty(); }
    const Kind& Deal()
    {
        if (mNext >= mKinds.size()) {
            for (size_t i = mKinds.size(); i > 1; --i)
                std::swap(mKinds[i - 1], mKinds[static_cast<size_t>(mRng.Next() % i)]);
            mNext = 0;
        }
        return *mKinds[mNext++];
    }

private:
    std::vector<const Kind*> mKinds;
    Rng& mRng;
    size_t mNext = SIZE_MAX;
};

// A thing the player is asked for: a free place, or a thing the level stands at its own spot.
bool Wanted(const Piece& piece) { return piece.object.empty() || piece.fixed >= 0; }

// How much it matters that a thing shows: the wanted ones most, then what a click takes (a pair
// may be completed with it, a search by keys counts it), then the scenery.
int Showing(const Piece& piece)
{
    if (Wanted(piece))
        return 2;
    const Kind* kind = clutter::Find(piece.object);
    return kind && kind->takeable ? 1 : 0;
}

// Whether a thing standing at (x, y), of that drawn width and height, comes over a stretch that
// stays in view: its core does, or for a stretch kept whole, its picture.
bool InClear(const Plan& plan, float x, float y, float width, float height)
{
    for (const Clear& c : plan.clear) {
        const float half = c.whole ? width / 2.0f : width / 3.0f;
        const float top = y - (c.whole ? height : 0.75f * height);
        if (x - half < c.x1 && c.x0 < x + half && top < c.y1 && c.y0 < y)
            return true;
    }
    return false;
}

} // namespace

std::vector<Piece> Arrange(const Plan& plan)
{
    Rng rng(plan.seed);
    std::map<Zone, Deck> decks;
    // The shelf and the heaps share one deck: what lies on the floor differs from what stands above.
    for (const Zone zone : {Zone::Wall, Zone::Shelf, Zone::Lean, Zone::Floor}) {
        std::vector<const Kind*> kinds;
        for (const Kind& kind : clutter::kKinds) {
            const bool scenery = std::string_view(kind.group) == "Clutter";
            const bool thing = std::string_view(kind.group) == "Things";
            if ((kind.rooms & plan.rooms) == 0 || !Suits(kind, zone) || !(scenery || (thing && !plan.scenery_only))
                || std::find(plan.left_out.begin(), plan.left_out.end(), kind.name) != plan.left_out.end())
                continue;
            kinds.push_back(&kind);
        }
        decks.emplace(zone, Deck(std::move(kinds), rng));
    }

    std::vector<Piece> pieces;
    for (size_t i = 0; i < plan.fixed.size(); ++i) {
        const Fixed& fixed = plan.fixed[i];
        const Kind* kind = clutter::Find(fixed.object);
        const bool hung = kind ? kind->stand == Stand::Wall : fixed.hung;
        pieces.push_back({fixed.object, fixed.x, fixed.y, fixed.angle, fixed.scale, hung, static_cast<int>(i)});
    }
    std::vector<size_t> small; // pieces that may become free places
    for (const Band& band : plan.bands) {
        Deck& deck = decks.at(band.zone == Zone::Heap ? Zone::Shelf : band.zone);
        if (deck.Empty())
            continue;
        const Kind* last = nullptr;
        float x = band.x0 + rng.Range(0.0f, 16.0f);
        while (x < band.x1) {
            const Kind* kind = &deck.Deal();
            if (kind == last)
                kind = &deck.Deal();
            last = kind;
            // What a click takes is drawn no smaller than at its own size: it is looked for.
            float scale = rng.Range(band.scale0, band.scale1);
            if (kind->takeable)
                scale = std::max(scale, 1.0f);
            const float width = DrawnWidth(*kind) * scale;
            const float at_x = x + width / 2.0f, at_y = rng.Range(band.y0, band.y1);
            x += std::max(8.0f, width * band.step * rng.Range(0.8f, 1.2f));
            const float height = static_cast<float>(kind->junction_y) * scale;
            // The thing's core, not its picture's margins, keeps off what stays in view.
            if (at_x > band.x1 || InClear(plan, at_x, at_y, width, height))
                continue;
            float angle = 0.0f;
            const float turn = rng.Uniform();
            switch (band.zone) {
            case Zone::Wall:
                angle = turn < 0.3f ? rng.Range(-0.12f, 0.12f) : 0.0f;
                break;
            case Zone::Shelf:
            case Zone::Heap:
                angle = turn < 0.25f ? (rng.Uniform() < 0.5f ? -1.0f : 1.0f) * rng.Range(0.2f, 0.7f) : 0.0f;
                break;
            case Zone::Lean:
                angle = (rng.Uniform() < 0.5f ? -1.0f : 1.0f) * rng.Range(0.06f, 0.16f);
                break;
            case Zone::Floor:
                angle = turn < 0.15f ? rng.Range(-0.06f, 0.06f) : 0.0f;
                break;
            }
            if ((band.zone == Zone::Shelf || band.zone == Zone::Heap) && angle == 0.0f && at_y <= plan.free_below)
                small.push_back(pieces.size());
            pieces.push_back({kind->name, at_x, at_y, angle, scale, band.zone == Zone::Wall});
        }
    }

    // The free places, spread evenly across the small things from left to right, apart from one
    // another and from the fixed things: each stands among things that are not asked for.
    std::sort(small.begin(), small.end(), [&pieces](size_t a, size_t b) { return pieces[a].x < pieces[b].x; });
    const size_t free_places = std::min(small.size(), static_cast<size_t>(std::max(0, plan.free_places)));
    const float offset = rng.Uniform();
    auto apart = [&pieces](const Piece& piece) {
        for (const Piece& other : pieces)
            if (&other != &piece && Wanted(other) && std::fabs(other.x - piece.x) < 80.0f
                && std::fabs(other.y - piece.y) < 48.0f)
                return false;
        return true;
    };
    for (size_t i = 0; i < free_places; ++i) {
        size_t at = static_cast<size_t>(
            (static_cast<float>(i) + offset) * static_cast<float>(small.size()) / static_cast<float>(free_places));
        // The next one along that stands apart, if any.
        for (size_t tried = 0; tried < small.size() && (pieces[small[at]].object.empty() || !apart(pieces[small[at]]));
             ++tried)
            at = (at + 1) % small.size();
        Piece& piece = pieces[small[at]];
        piece.object.clear();
        piece.scale = plan.free_scale * rng.Range(0.9f, 1.1f);
        piece.angle = i % 3 == 1 ? (i % 2 ? -1.0f : 1.0f) * rng.Range(0.25f, 0.6f) : 0.0f;
    }

    std::stable_sort(pieces.begin(), pieces.end(), [&plan](const Piece& a, const Piece& b) {
        if (a.hung != b.hung)
            return a.hung;
        const bool a_top = plan.wanted_on_top && (a.object.empty() || a.fixed >= 0);
        const bool b_top = plan.wanted_on_top && (b.object.empty() || b.fixed >= 0);
        if (a_top != b_top)
            return b_top;
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    // A wanted thing may be partly hidden, not its middle: it is drawn over whatever would cover
    // the cross through the middle of its picture, and so is a thing a click takes, over the
    // scenery.
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (Showing(pieces[i]) == 0)
            continue;
        const Piece wanted = pieces[i];
        const Kind* kind = clutter::Find(wanted.object);
        const float height = wanted.scale * static_cast<float>(kind ? kind->junction_y : 118);
        const float width = wanted.scale * (kind ? DrawnWidth(*kind) : 60.0f);
        // The core of the wanted thing: the middle of its picture's drawn part.
        const float left = wanted.x - 0.3f * width, right = wanted.x + 0.3f * width;
        const float top = wanted.y - 0.75f * height, bottom = wanted.y;
        // It goes over the last thing of less account covering its core, never past another
        // thing the level stands at its own spot (a difference stays over the scenery it changes).
        size_t last = i;
        for (size_t j = i + 1; j < pieces.size(); ++j) {
            const Kind* over = clutter::Find(pieces[j].object);
            if (!over || pieces[j].hung != wanted.hung)
                continue;
            // A turned thing reaches aside by its turn; a thing drawn across its picture (a quill,
            // a broom) reaches further than the width most draw.
            const float over_height = pieces[j].scale * static_cast<float>(over->junction_y);
            const float half
                = 0.4f * static_cast<float>(over->Width()) * pieces[j].scale + std::fabs(pieces[j].angle) * over_height;
            const float over_top = pieces[j].y - over_height;
            if (!(pieces[j].x - half < right && left < pieces[j].x + half && over_top < bottom && top < pieces[j].y))
                continue;
            if (wanted.fixed >= 0 && pieces[j].fixed >= 0)
                break;
            if (Showing(pieces[j]) < Showing(wanted))
                last = j;
        }
        if (last != i) {
            pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(i));
            pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(last), wanted);
            --i;
        }
    }
    return pieces;
}

} // namespace datagen::arrange
