#include "platform/Direct3DScene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::dd {

namespace {

bool SameClip(const RasterClip& a, const RasterClip& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A coordinate as a whole pixel, kept far inside int's range.
int PixelOf(double value) { return static_cast<int>(std::clamp(value, -1.0e7, 1.0e7)); }

// A target cut into square tiles (the last column and row as far as the target reaches), with a
// flag for each tile.
class TileGrid {
public:
    static constexpr int kTile = 16;

    TileGrid(int width, int height)
        : mWidth(width), mHeight(height), mColumns((width + kTile - 1) / kTile), mRows((height + kTile - 1) / kTile),
          mFlags(static_cast<size_t>(mColumns) * mRows, 0)
    {
    }

protected:
    int mWidth, mHeight, mColumns, mRows;
    std::vector<uint8_t> mFlags;
};

// Which tiles are damaged, and the rectangles they make.
class TileMarks : public TileGrid {
public:
    using TileGrid::TileGrid;

    void Add(const RasterClip& r)
    {
        const RasterClip c = Intersect(r, {0, 0, mWidth, mHeight});
        if (IsEmpty(c))
            return;
        for (int ty = c.top / kTile; ty <= (c.bottom - 1) / kTile; ++ty)
            std::fill_n(mFlags.begin() + static_cast<ptrdiff_t>(ty) * mColumns + c.left / kTile,
                (c.right - 1) / kTile - c.left / kTile + 1, 1);
    }

    // The pixels of the marked tiles.
    int64_t Area() const
    {
        int64_t area = 0;
        if (mColumns == 0)
            return 0;
        for (int ty = 0; ty < mRows; ++ty) {
            const uint8_t* row = mFlags.data() + static_cast<size_t>(ty) * mColumns;
            // Every tile but the last column's is whole.
            const int64_t tiles = std::count(row, row + mColumns - 1, uint8_t{1});
            const int64_t width = tiles * kTile + (row[mColumns - 1] ? mWidth - (mColumns - 1) * kTile : 0);
            area += width * std::min(kTile, mHeight - ty * kTile);
        }
        return area;
    }

    // Each row's runs of marked tiles, a run continuing the one of the row above that spans the
    // same columns.
    std::vector<RasterClip> Rects() const
    {
        std::vector<RasterClip> done, open, next;
        for (int ty = 0; ty < mRows; ++ty) {
            next.clear();
            const uint8_t* row = mFlags.data() + static_cast<size_t>(ty) * mColumns;
            for (int tx = 0; tx < mColumns;) {
                if (!row[tx]) {
                    ++tx;
                    continue;
                }
                const int start = tx;
                while (tx < mColumns && row[tx])
                    ++tx;
                const RasterClip run{
                    start * kTile, ty * kTile, std::min(tx * kTile, mWidth), std::min((ty + 1) * kTile, mHeight)};
                auto above = std::find_if(open.begin(), open.end(),
                    [&run](const RasterClip& r) { return r.left == run.left && r.right == run.right; });
                if (above != open.end()) {
                    above->bottom = run.bottom;
                    next.push_back(*above);
                    above->right = above->left; // taken
                } else {
                    next.push_back(run);
                }
            }
            for (const RasterClip& r : open)
                if (r.right > r.left)
                    done.push_back(r);
            open.swap(next);
        }
        done.insert(done.end(), open.begin(), open.end());
        return done;
    }
};

// The tiles a scene has set wholly so far, whatever lay below them: a later blend within them
// gives the same pixels every time the scene is drawn. A bit per tile, so that a rectangle's
// tiles of a row are looked at together.
class CoveredTiles {
public:
    static constexpr int kTile = TileGrid::kTile;

    CoveredTiles(int width, int height)
        : mWidth(width), mHeight(height), mColumns((width + kTile - 1) / kTile), mRows((height + kTile - 1) / kTile),
          mWords((mColumns + 63) / 64), mBits(static_cast<size_t>(mWords) * mRows, 0)
    {
    }

    // The tiles `r` holds whole (a tile at the target's edge as far as the target reaches).
    void Add(const RasterClip& r)
    {
        const RasterClip c = Intersect(r, {0, 0, mWidth, mHeight});
        if (IsEmpty(c))
            return;
        mUntouched = false;
        const int firstColumn = (c.left + kTile - 1) / kTile, firstRow = (c.top + kTile - 1) / kTile;
        const int endColumn = c.right == mWidth ? mColumns : c.right / kTile;
        const int endRow = c.bottom == mHeight ? mRows : c.bottom / kTile;
        if (firstColumn >= endColumn)
            return;
        for (int ty = firstRow; ty < endRow; ++ty) {
            ForWords(ty, firstColumn, endColumn, [](uint64_t& word, uint64_t mask) {
                word |= mask;
                return true;
            });
            if (!mRowFull[static_cast<size_t>(ty)]
                && ForWords(ty, 0, mColumns, [](uint64_t& word, uint64_t mask) { return (word & mask) == mask; })) {
                mRowFull[static_cast<size_t>(ty)] = 1;
                ++mFullRows;
            }
        }
    }
    // Nothing added yet, or every tile set.
    bool Untouched() const { return mUntouched; }
    bool Full() const { return mFullRows == mRows; }
    bool Hold(const RasterClip& r)
    {
        // Once a backdrop has set every tile, every blend is over pixels of the scene's own.
        if (mFullRows == mRows)
            return true;
        const RasterClip c = Intersect(r, {0, 0, mWidth, mHeight});
        if (IsEmpty(c))
            return true;
        const int firstColumn = c.left / kTile, endColumn = (c.right - 1) / kTile + 1;
        for (int ty = c.top / kTile; ty <= (c.bottom - 1) / kTile; ++ty)
            if (!mRowFull[static_cast<size_t>(ty)]
                && !ForWords(
                    ty, firstColumn, endColumn, [](uint64_t& word, uint64_t mask) { return (word & mask) == mask; }))
                return false;
        return true;
    }

private:
    // `visit(word, mask)` for each word of row `ty` with bits of the columns [first, end); false
    // as soon as a visit answers false.
    template <class Visit>
    bool ForWords(int ty, int first, int end, Visit visit)
    {
        uint64_t* row = mBits.data() + static_cast<size_t>(ty) * mWords;
        for (int w = first / 64; w <= (end - 1) / 64; ++w) {
            const int from = std::max(first - w * 64, 0), to = std::min(end - w * 64, 64);
            const uint64_t high = to == 64 ? ~uint64_t{0} : (uint64_t{1} << to) - 1;
            const uint64_t mask = high & ~((uint64_t{1} << from) - 1);
            if (!visit(row[w], mask))
                return false;
        }
        return true;
    }

    int mWidth, mHeight, mColumns, mRows, mWords;
    std::vector<uint64_t> mBits;
    // The rows whose every tile is set, and their count.
    std::vector<uint8_t> mRowFull = std::vector<uint8_t>(static_cast<size_t>(mRows), 0);
    int mFullRows = 0;
    bool mUntouched = true;
};

// What a block's commands mark and cover drawn with nothing covered before them.
const SceneFrame::Summary& Summarise(const SceneFrame& block, int width, int height)
{
    SceneFrame::Summary& s = block.summary;
    if (s.width == width && s.height == height)
        return s;
    s = {width, height, {}, {}};
    CoveredTiles covers(width, height);
    for (const SceneCommand& c : block.commands) {
        if (c.readsTarget && !covers.Hold(c.bounds))
            s.marked.push_back(c.bounds);
        if (!IsEmpty(c.cover)) {
            covers.Add(c.cover);
            s.covers.push_back(c.cover);
        }
    }
    return s;
}

// A scene's commands by their place among all of them, its own and its blocks' alike.
class SceneList {
public:
    explicit SceneList(const SceneFrame& frame)
    {
        size_t own = 0, first = 0;
        const auto ownUpTo = [&](size_t end) {
            if (end > own)
                mSegments.push_back({first, end - own, frame.commands.data() + own, frame.vertices.data()});
            first += end - own;
            own = end;
        };
        for (const KeptRun& run : frame.keptRuns) {
            if (!run.block)
                continue;
            ownUpTo(run.at);
            const size_t count = run.block->commands.size();
            if (count > 0)
                mSegments.push_back({first, count, run.block->commands.data(), run.block->vertices.data()});
            first += count;
        }
        ownUpTo(frame.commands.size());
        mSize = first;
    }

    size_t size() const { return mSize; }
    // False when none of its commands can be the same as `c` (see SameCommand); made at the
    // first question.
    bool Holds(const SceneCommand& c) const
    {
        if (mKeys.empty()) {
            mKeys.assign(kKeyWords, 0);
            for (const Segment& s : mSegments)
                for (size_t k = 0; k < s.count; ++k) {
                    const uint32_t key = KeyOf(s.commands[k]);
                    mKeys[key / 64] |= uint64_t{1} << (key % 64);
                }
        }
        const uint32_t key = KeyOf(c);
        return (mKeys[key / 64] >> (key % 64)) & 1;
    }
    const SceneCommand& operator[](size_t i) const
    {
        const Segment& s = Find(i);
        return s.commands[i - s.first];
    }
    const TLVertex* Pool(size_t i) const { return Find(i).vertices; }

private:
    struct Segment {
        size_t first = 0;
        size_t count = 0;
        const SceneCommand* commands = nullptr;
        const TLVertex* vertices = nullptr;
    };
    // A scene has a few segments, looked at mostly in order.
    const Segment& Find(size_t i) const
    {
        const Segment* s = &mSegments[mLast];
        if (i >= s->first && i < s->first + s->count)
            return *s;
        mLast = 0;
        while (i >= mSegments[mLast].first + mSegments[mLast].count)
            ++mLast;
        return mSegments[mLast];
    }

    // What two commands that are the same have alike, folded into a bit of a bitmap.
    static constexpr uint32_t kKeyWords = 64;
    static uint32_t KeyOf(const SceneCommand& c)
    {
        uint64_t h = c.fill ? c.color : (uint64_t{c.count} << 8 | static_cast<uint32_t>(c.type));
        for (int value : {c.bounds.left, c.bounds.top, c.bounds.right, c.bounds.bottom, c.clip.left, c.clip.top,
                 c.clip.right, c.clip.bottom})
            h = (h ^ static_cast<uint32_t>(value)) * 0x9E3779B97F4A7C15ull;
        h = (h ^ (c.fill ? 1 : 0)) * 0x9E3779B97F4A7C15ull;
        return static_cast<uint32_t>(h >> 52) % (kKeyWords * 64);
    }

    std::vector<Segment> mSegments;
    size_t mSize = 0;
    mutable size_t mLast = 0;
    mutable std::vector<uint64_t> mKeys; // a bit for each key a command has
};

} // namespace

bool SameState(const DeviceState& a, const DeviceState& b)
{
    const Viewport7 &va = a.viewport, &vb = b.viewport;
    return a.alphaBlend == b.alphaBlend && a.srcBlend == b.srcBlend && a.destBlend == b.destBlend
        && a.cullMode == b.cullMode && a.lighting == b.lighting && a.dither == b.dither && a.specular == b.specular
        && a.zWrite == b.zWrite && a.zTest == b.zTest && a.colorOp == b.colorOp && a.alphaOp == b.alphaOp
        && a.addressU == b.addressU && a.addressV == b.addressV && a.magFilter == b.magFilter
        && a.minFilter == b.minFilter && a.mipFilter == b.mipFilter && va.dwX == vb.dwX && va.dwY == vb.dwY
        && va.dwWidth == vb.dwWidth && va.dwHeight == vb.dwHeight && va.dvMinZ == vb.dvMinZ && va.dvMaxZ == vb.dvMaxZ;
}

bool SameFaults(const Device3DConfig& a, const Device3DConfig& b)
{
    return a.brokenAlphaBlend == b.brokenAlphaBlend && a.brokenAdditiveBlend == b.brokenAdditiveBlend
        && a.brokenAlphaAddBlend == b.brokenAlphaAddBlend && a.brokenModulatedAlpha == b.brokenModulatedAlpha
        && a.brokenClipEdge == b.brokenClipEdge;
}

bool SameCommand(const SceneCommand& ca, const TLVertex* va, const SceneCommand& cb, const TLVertex* vb)
{
    if (ca.fill != cb.fill || !SameClip(ca.bounds, cb.bounds) || !SameClip(ca.clip, cb.clip))
        return false;
    if (ca.fill)
        return ca.color == cb.color;
    return ca.type == cb.type && ca.count == cb.count && SameFaults(ca.faults, cb.faults)
        && ca.textureStamp == cb.textureStamp && ca.paletteStamp == cb.paletteStamp && SameState(ca.state, cb.state)
        && std::memcmp(va + ca.first, vb + cb.first, size_t(ca.count) * sizeof(TLVertex)) == 0;
}

namespace {

#if defined(__SSE2__)
// A list of many sprites: each of the four running extremes waits for the one before it, so they
// are kept four times over, x and y side by side, and brought together at the end. Each step is
// std::min's and std::max's (a vertex that is not a number leaves an extreme as it is, a first one
// that is none stays), so they come out the same. Takes the extremes of v[0] and gives those of
// the vertices before the index returned too. (Kept apart, so that the short lists' bounds stay
// made in place.)
[[gnu::noinline]] uint32_t WideExtremes(
    const TLVertex* v, uint32_t count, float& minX, float& minY, float& maxX, float& maxY)
{
    auto position
        = [v](uint32_t k) { return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&v[k].sx))); };
    __m128 low[4], high[4];
    for (int k = 0; k < 4; ++k)
        low[k] = high[k] = position(0);
    uint32_t i = 1;
    for (; i + 4 <= count; i += 4)
        for (uint32_t k = 0; k < 4; ++k) {
            const __m128 p = position(i + k);
            low[k] = _mm_min_ps(p, low[k]);
            high[k] = _mm_max_ps(p, high[k]);
        }
    alignas(16) float lows[4][4], highs[4][4];
    for (int k = 0; k < 4; ++k) {
        _mm_store_ps(lows[k], low[k]);
        _mm_store_ps(highs[k], high[k]);
    }
    for (int k = 0; k < 4; ++k) {
        minX = std::min(minX, lows[k][0]);
        minY = std::min(minY, lows[k][1]);
        maxX = std::max(maxX, highs[k][0]);
        maxY = std::max(maxY, highs[k][1]);
    }
    return i;
}
#endif

// PrimitiveBounds itself, inlined where the count is known.
[[gnu::always_inline]] inline RasterClip Bounds(
    const TLVertex* v, uint32_t count, const RasterClip& clip, const Device3DConfig& faults)
{
    if (count == 0)
        return {};
    float minX = v[0].sx, maxX = v[0].sx, minY = v[0].sy, maxY = v[0].sy;
    uint32_t i = 1;
#if defined(__SSE2__)
    if (count >= 16)
        i = WideExtremes(v, count, minX, minY, maxX, maxY);
#endif
    for (; i < count; ++i) {
        minX = std::min(minX, v[i].sx);
        maxX = std::max(maxX, v[i].sx);
        minY = std::min(minY, v[i].sy);
        maxY = std::max(maxY, v[i].sy);
    }
    // x - x is 0 for a finite x and not a number for an endless one or one that is none.
    if ((minX - minX) + (maxX - maxX) + (minY - minY) + (maxY - maxY) != 0.0f)
        return clip;
    if (faults.brokenClipEdge) {
        // Vertices beyond the top or left edge are moved onto it.
        minX = std::max(minX, 0.0f);
        maxX = std::max(maxX, 0.0f);
        minY = std::max(minY, 0.0f);
        maxY = std::max(maxY, 0.0f);
    }
    // Positions snap to sixteenths and a line's ends round to pixels: a pixel's margin holds both.
    const RasterClip reach{PixelFloor(minX) - 1, PixelFloor(minY) - 1, PixelCeil(maxX) + 2, PixelCeil(maxY) + 2};
    return Intersect(reach, clip);
}

} // namespace

RasterClip PrimitiveBounds(const TLVertex* v, uint32_t count, const RasterClip& clip, const Device3DConfig& faults)
{
    return Bounds(v, count, clip, faults);
}

void TriangleReaches(const TLVertex* v, uint32_t triangles, const Device3DConfig& faults, RasterClip* reach)
{
    // Wider than any reach (coordinates are kept within ten million pixels), so nothing is cut.
    constexpr int kFar = 1 << 30;
    const RasterClip everywhere{-kFar, -kFar, kFar, kFar};
    for (uint32_t t = 0; t < triangles; ++t)
        reach[t] = Bounds(v + 3 * t, 3, everywhere, faults);
}

RasterClip QuadRectangle(const TLVertex* v, bool fan, const RasterClip& clip)
{
    // The two triangles share a diagonal: from 1 to 2 in a strip (0 and 3 the other corners),
    // from 0 to 2 in a fan (1 and 3): the rectangle is whole when the four are its corners.
    const TLVertex& a = v[0];
    const TLVertex& b = fan ? v[2] : v[3];
    const TLVertex& c = v[1];
    const TLVertex& d = fan ? v[3] : v[2];
    if (a.sx == b.sx || a.sy == b.sy)
        return {};
    const bool cFirst = c.sx == a.sx && c.sy == b.sy && d.sx == b.sx && d.sy == a.sy;
    const bool dFirst = d.sx == a.sx && d.sy == b.sy && c.sx == b.sx && c.sy == a.sy;
    if (!cFirst && !dFirst)
        return {};
    const float x0 = a.sx, y0 = a.sy, x3 = b.sx, y3 = b.sy;
    const float minX = std::min(x0, x3), maxX = std::max(x0, x3), minY = std::min(y0, y3), maxY = std::max(y0, y3);
    if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY))
        return {};
    // The edges snap to sixteenths as the triangles' do; a centre on the left or top edge is
    // inside, one on the right or bottom edge is not.
    auto snapped = [](float coordinate) { return std::floor(coordinate * 16.0f + 0.5f) / 16.0f; };
    const RasterClip inside{PixelOf(std::ceil(snapped(minX))), PixelOf(std::ceil(snapped(minY))),
        PixelOf(std::ceil(snapped(maxX))), PixelOf(std::ceil(snapped(maxY)))};
    return Intersect(inside, clip);
}

RasterClip OpaqueCover(const SceneCommand& c, const TLVertex* pool)
{
    const bool quad
        = !c.fill && c.count == 4 && (c.type == PrimitiveType::TriangleStrip || c.type == PrimitiveType::TriangleFan);
    if (!quad || c.state.cullMode != D3DCULL_NONE || c.faults.brokenClipEdge)
        return {};
    return QuadRectangle(pool + c.first, c.type == PrimitiveType::TriangleFan, c.clip);
}

std::vector<RasterClip> SceneDamage(const SceneFrame& previous, const SceneFrame& current,
    const std::vector<RasterClip>& written, int width, int height, SceneCut* cut)
{
    TileMarks marks(width, height);
    for (const RasterClip& r : written)
        marks.Add(r);

    // A blend onto pixels the scene did not set itself gives another picture every time it is
    // drawn again: it is drawn every scene.
    CoveredTiles covers(width, height);
    // Where (among all the commands) the first such blend is, and the end of the commands by
    // which every tile is set; a block looked at as a whole counts from its first command for the
    // one and up to its last for the other.
    constexpr size_t kNone = SIZE_MAX;
    size_t firstBlendOnto = kNone, fullFrom = kNone, index = 0;
    const auto blend = [&](const SceneCommand& c) {
        if (c.readsTarget && !covers.Hold(c.bounds)) {
            marks.Add(c.bounds);
            firstBlendOnto = std::min(firstBlendOnto, index);
        }
        covers.Add(c.cover);
        ++index;
        if (fullFrom == kNone && covers.Full())
            fullFrom = index;
    };
    size_t own = 0;
    for (const KeptRun& run : current.keptRuns) {
        if (!run.block)
            continue;
        for (; own < run.at; ++own)
            blend(current.commands[own]);
        // A block met with nothing covered gives what it gave before; met with all covered, it
        // marks nothing and covers nothing more.
        if (covers.Untouched()) {
            const SceneFrame::Summary& summary = Summarise(*run.block, width, height);
            for (const RasterClip& r : summary.marked)
                marks.Add(r);
            if (!summary.marked.empty())
                firstBlendOnto = std::min(firstBlendOnto, index);
            for (const RasterClip& r : summary.covers)
                covers.Add(r);
            index += run.block->commands.size();
            if (fullFrom == kNone && covers.Full())
                fullFrom = index;
        } else if (!covers.Full()) {
            for (const SceneCommand& c : run.block->commands)
                blend(c);
        } else {
            index += run.block->commands.size();
        }
    }
    for (; own < current.commands.size(); ++own)
        blend(current.commands[own]);
    // Blends onto pixels of before the scene come before every tile is set, so no first commands
    // settle: with none asked for, a scene past half damaged by them is drawn whole whatever the
    // comparison would find.
    if (cut && cut->wholePastHalf && cut->at == 0 && firstBlendOnto != kNone
        && marks.Area() * 2 > int64_t{width} * height) {
        cut->settled = 0;
        cut->holds = cut->unchanged = false;
        return {{0, 0, width, height}};
    }

    // The commands both scenes have, in the same order; the others are damage. A command that
    // does not match is looked for a little ahead in the other list, so that one added or
    // removed does not unsettle all the ones after it.
    constexpr size_t kLookAhead = 64;
    const SceneList now(current);
    const SceneList before(previous);
    auto same = [&](size_t i, size_t j) { return SameCommand(now[i], now.Pool(i), before[j], before.Pool(j)); };
    // Runs of one kept copy where both scenes stand are the same without a look.
    const auto same_run = [&](size_t i0, size_t j0) -> const KeptRun* {
        for (const KeptRun& r : current.keptRuns)
            if (r.first == i0)
                for (const KeptRun& p : previous.keptRuns)
                    if (p.first == j0 && p.stamp == r.stamp && p.version == r.version && p.count == r.count)
                        return &r;
        return nullptr;
    };
    // The first `at` commands of the previous scene end before command `atNow` of this one:
    // found where the comparison passes the previous scene's command `at`.
    const size_t at = cut ? cut->at : 0;
    size_t atNow = at == 0 ? 0 : kNone;
    // The bounds of a command one scene has and the other not: among the first `at` of the
    // previous scene, or before `atNow` of this one, they are where those commands' pixels may
    // differ.
    std::vector<RasterClip> changedBelow;
    const auto changedNow = [&](size_t k) {
        marks.Add(now[k].bounds);
        if (k < atNow)
            changedBelow.push_back(now[k].bounds);
    };
    const auto changedBefore = [&](size_t k) {
        marks.Add(before[k].bounds);
        if (k < at)
            changedBelow.push_back(before[k].bounds);
    };
    size_t i = 0, j = 0;
    // Both scenes go on by `count` commands, side by side.
    const auto together = [&](size_t count) {
        if (j < at && j + count >= at)
            atNow = at - j + i;
    };
    size_t firstChange = kNone;
    bool keyed = false; // whether the scenes' keys decide which look aheads are made
    size_t lookedInVain = 0; // comparisons, about, of the look aheads that found nothing
    while (i < now.size() && j < before.size()) {
        if (const KeptRun* run = current.keptRuns.empty() ? nullptr : same_run(i, j)) {
            together(run->count);
            i += run->count;
            j += run->count;
            continue;
        }
        if (same(i, j)) {
            together(1);
            ++i;
            ++j;
            continue;
        }
        firstChange = std::min(firstChange, i);
        // A command changed from one scene to the next (a batch of moving sprites) is found in
        // neither: once the look aheads that came back empty have cost what the scenes' keys
        // cost (a pass over both scenes), one is passed by for a side whose command the other has
        // no match for. A scene with a change or two a frame (a still level) makes no keys.
        const bool aheadInNow = !keyed || now.Holds(before[j]), aheadBefore = !keyed || before.Holds(now[i]);
        bool resumed = false;
        for (size_t d = 1; d <= kLookAhead && !resumed && (aheadInNow || aheadBefore); ++d) {
            if (aheadInNow && i + d < now.size() && same(i + d, j)) {
                for (size_t k = i; k < i + d; ++k)
                    changedNow(k);
                i += d;
                resumed = true;
            } else if (aheadBefore && j + d < before.size() && same(i, j + d)) {
                for (size_t k = j; k < j + d; ++k)
                    changedBefore(k);
                if (j < at && j + d >= at)
                    atNow = i; // the previous scene's last ones below were taken away
                j += d;
                resumed = true;
            }
        }
        if (!resumed) {
            lookedInVain += 2 * kLookAhead;
            keyed = lookedInVain >= now.size() + before.size();
            together(1);
            changedNow(i++);
            changedBefore(j++);
        }
    }
    firstChange = std::min(firstChange, i);
    if (atNow == kNone)
        atNow = i; // this scene ended first; the previous scene's others were taken away
    for (; i < now.size(); ++i)
        changedNow(i);
    for (; j < before.size(); ++j)
        changedBefore(j);
    if (cut) {
        // Once every tile is set no blend reads a pixel of before the scene: the first blend onto
        // one comes before that, or never.
        const auto settles = [&](size_t count) { return fullFrom <= count && firstBlendOnto >= fullFrom; };
        cut->settled = settles(firstChange) ? firstChange : 0;
        cut->atNow = atNow;
        cut->holds = at > 0 && at <= before.size() && atNow > 0 && settles(atNow);
        cut->unchanged = cut->holds && atNow == at && at <= firstChange;
        cut->changedBelow.clear();
        if (cut->holds && !cut->unchanged)
            cut->changedBelow = std::move(changedBelow);
    }
    return marks.Rects();
}

void SceneBackdrop::Use(size_t commands, int width, int height, int pitch, int bytesPerPixel)
{
    if (commands == mCommands && width == mWidth && height == mHeight && pitch == mPitch && bytesPerPixel == mBytes)
        return;
    mCommands = commands;
    mWidth = width;
    mHeight = height;
    mPitch = pitch;
    mBytes = bytesPerPixel;
    mColumns = (width + kTile - 1) / kTile;
    mPixels.resize(static_cast<size_t>(pitch) * static_cast<size_t>(height));
    mKept.assign(static_cast<size_t>(mColumns) * static_cast<size_t>((height + kTile - 1) / kTile), 0);
}

bool SceneBackdrop::Holds(const RasterClip& r) const
{
    const RasterClip c = Intersect(r, {0, 0, mWidth, mHeight});
    if (mCommands == 0 || IsEmpty(c) || !SameClip(c, r))
        return false;
    for (int ty = c.top / kTile; ty <= (c.bottom - 1) / kTile; ++ty)
        for (int tx = c.left / kTile; tx <= (c.right - 1) / kTile; ++tx)
            if (!mKept[static_cast<size_t>(ty) * mColumns + tx])
                return false;
    return true;
}

void SceneBackdrop::Forget(const RasterClip& r)
{
    const RasterClip c = Intersect(r, {0, 0, mWidth, mHeight});
    if (mCommands == 0 || IsEmpty(c))
        return;
    for (int ty = c.top / kTile; ty <= (c.bottom - 1) / kTile; ++ty)
        std::fill_n(mKept.begin() + static_cast<ptrdiff_t>(ty) * mColumns + c.left / kTile,
            (c.right - 1) / kTile - c.left / kTile + 1, uint8_t{0});
}

void SceneBackdrop::Restore(const RasterClip& r, uint8_t* target) const
{
    // Each row's copy begins where neither side was touched since the last scene: the rows a
    // little further down are asked for ahead, so that their first lines arrive in the meantime.
    constexpr int kRowsAhead = 2;
    const size_t offset = static_cast<size_t>(r.left) * mBytes, bytes = static_cast<size_t>(r.right - r.left) * mBytes;
    for (int y = r.top; y < r.bottom; ++y) {
        const size_t row = static_cast<size_t>(y) * mPitch + offset;
        if (y + kRowsAhead < r.bottom) {
            const size_t ahead = row + static_cast<size_t>(kRowsAhead) * mPitch;
            __builtin_prefetch(mPixels.data() + ahead);
            __builtin_prefetch(target + ahead, 1);
        }
        std::memcpy(target + row, mPixels.data() + row, bytes);
    }
}

void SceneBackdrop::Keep(const RasterClip& r, const uint8_t* target)
{
    const RasterClip c = Intersect(r, {0, 0, mWidth, mHeight});
    if (mCommands == 0 || IsEmpty(c))
        return;
    const size_t offset = static_cast<size_t>(c.left) * mBytes, bytes = static_cast<size_t>(c.right - c.left) * mBytes;
    for (int y = c.top; y < c.bottom; ++y) {
        const size_t row = static_cast<size_t>(y) * mPitch + offset;
        std::memcpy(mPixels.data() + row, target + row, bytes);
    }
    // The tiles it holds whole; at the target's edges a tile reaches no further than the target.
    const int firstColumn = (c.left + kTile - 1) / kTile, firstRow = (c.top + kTile - 1) / kTile;
    const int endColumn = c.right == mWidth ? mColumns : c.right / kTile;
    const int endRow = c.bottom == mHeight ? (mHeight + kTile - 1) / kTile : c.bottom / kTile;
    for (int ty = firstRow; ty < endRow; ++ty)
        for (int tx = firstColumn; tx < endColumn; ++tx)
            mKept[static_cast<size_t>(ty) * mColumns + tx] = 1;
}

} // namespace platform::dd
