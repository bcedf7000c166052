// The software device's scenes: kept as commands while they are under way, drawn when they end,
// only where they differ from the scene before.
#include "platform/Direct3D.h"
#include "platform/Direct3DRaster.h"
#include "platform/Direct3DScene.h"
#include "platform/Direct3DSurfaceNotes.h"
#include "platform/DirectDrawInternal.h"
#include "platform/DrawnPrimitiveLog.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace platform::dd {

bool Device3D::OpaqueTexels(Surface& t, uint64_t paletteStamp)
{
    if (t.mOpaqueStamp == t.mStamp && t.mOpaquePaletteStamp == paletteStamp)
        return t.mOpaque;
    const bool asStored = RefreshTexels(t);
    const uint32_t* texels = asStored ? reinterpret_cast<const uint32_t*>(t.mPixels.data()) : t.mTexels.data();
    uint32_t all = 0xFF000000u;
    const size_t count = static_cast<size_t>(t.mWidth) * t.mHeight;
    for (size_t i = 0; i < count; ++i)
        all &= texels[i];
    const bool opaque = (all >> 24) == 0xFF;
    t.mOpaque = opaque;
    t.mOpaqueStamp = t.mStamp;
    t.mOpaquePaletteStamp = paletteStamp;
    return opaque;
}

void Device3D::SettleOpacity()
{
    for (SceneCommand& c : mScene->commands) {
        if (!c.opacityPending)
            continue;
        c.opacityPending = false;
        // A texture changed within the scene has had it drawn at once: the texels are as recorded.
        std::lock_guard<std::mutex> lock(c.texture->mMutex);
        c.readsTarget = !OpaqueTexels(*c.texture, c.paletteStamp);
        c.cover = c.readsTarget ? RasterClip{} : OpaqueCover(c, mScene->vertices.data());
    }
}

void Device3D::Record(SceneCommand& command)
{
    if (mImmediate) {
        Rasterise(command, command.fill ? nullptr : mScene->vertices.data() + command.first, command.clip);
        mScene->vertices.resize(command.first);
        NoteDrawn(Intersect(command.bounds, command.clip));
        return;
    }
    // A surface is marked once for a run of commands with it (tiles of one picture).
    if (mScene->Empty())
        MarkPending(*mTarget, this);
    if (command.texture) {
        command.texture->AddRef();
        if (mScene->commands.empty() || mScene->commands.back().texture != command.texture || mScene->referenced > 0)
            MarkPending(*command.texture, this);
    }
    mScene->commands.push_back(command);
}

void Device3D::NoteDrawn(const RasterClip& r)
{
    std::lock_guard<std::mutex> lock(mTarget->mMutex);
    mTarget->mDamage.Add({r.left, r.top, r.right, r.bottom});
}

void Device3D::NoteDrawn(const std::vector<RasterClip>& damage)
{
    // Many small rectangles would crowd the target's log out: then those sharing rows (tiles of
    // one row of the damage grid) are noted as one band each.
    constexpr size_t kMostNoted = 12;
    if (damage.size() <= kMostNoted) {
        for (const RasterClip& r : damage)
            NoteDrawn(r);
        return;
    }
    std::vector<RasterClip> bands = damage;
    std::sort(bands.begin(), bands.end(), [](const RasterClip& a, const RasterClip& b) { return a.top < b.top; });
    size_t kept = 0;
    for (const RasterClip& r : bands) {
        RasterClip& last = bands[kept == 0 ? 0 : kept - 1];
        if (kept > 0 && r.top < last.bottom)
            last = {
                std::min(last.left, r.left), last.top, std::max(last.right, r.right), std::max(last.bottom, r.bottom)};
        else
            bands[kept++] = r;
    }
    bands.resize(kept);
    for (const RasterClip& r : bands)
        NoteDrawn(r);
}

void Device3D::Rasterise(
    const SceneCommand& c, const TLVertex* v, const RasterClip& within, const RasterClip* triangleReach, bool aboveKept)
{
    RasterSetup setup;
    setup.state = c.state;
    setup.faults = c.faults;
    RasterTexture texture;
    std::unique_lock<std::mutex> textureLock;
    if (c.texture) {
        textureLock = std::unique_lock<std::mutex>(c.texture->mMutex);
        Surface& t = *c.texture;
        const bool asStored = RefreshTexels(t);
        const uint32_t* stored = reinterpret_cast<const uint32_t*>(t.mPixels.data());
        texture = {asStored ? stored : t.mTexels.data(), t.mWidth, t.mHeight};
        const uint64_t paletteStamp = t.mPalette ? t.mPalette->Stamp() : 0;
        if (t.mRowReachStamp != t.mStamp || t.mRowReachPaletteStamp != paletteStamp) {
            t.mRowReach.assign(2 * static_cast<size_t>(t.mHeight), -1);
            t.mRowGroups.assign(static_cast<size_t>(GroupWords(t.mWidth)) * t.mHeight, 0);
            t.mRowReachStamp = t.mStamp;
            t.mRowReachPaletteStamp = paletteStamp;
        }
        texture.rowReach = t.mRowReach.data();
        texture.rowGroups = t.mRowGroups.data();
        setup.texture = &texture;
    }
    std::lock_guard<std::mutex> lock(mTarget->mMutex);
    if (mTarget->mLocked)
        return;
    setup.target = {mTarget->mPixels.data(), mTarget->mPitch, mTarget->mWidth, mTarget->mHeight, mTarget->mFormat};
    setup.clip = Intersect(c.clip, within);
    if (IsEmpty(setup.clip))
        return;
    ++mRasterised;
    mTarget->mStamp = NextStamp();
    if (c.fill) {
        RasterFill(setup.target, setup.clip, c.color);
        return;
    }
    if (std::vector<DrawnPrimitive>* log = DrawnPrimitivesLog(); log && aboveKept && !IsSpriteList(c.type, c.count))
        log->push_back({setup.target.format, setup.state, setup.faults, setup.clip, texture, c.texture != nullptr,
            c.type, Intersect(c.bounds, setup.clip), std::vector<TLVertex>(v, v + c.count)});
    RasterPrimitive(setup, c.type, v, c.count, c.bounds, triangleReach);
}

void RasterPrimitive(const RasterSetup& setup, PrimitiveType type, const TLVertex* v, uint32_t count,
    const RasterClip& bounds, const RasterClip* triangleReach)
{
    const bool cull = count > 6 && !Contains(setup.clip, bounds);
    switch (type) {
    case PrimitiveType::TriangleList: {
        const SpriteQuadState quads = count >= 6 ? SpriteQuadStateOf(setup) : SpriteQuadState();
        for (uint32_t i = 0; i + 2 < count; i += 3) {
            // A list of many sprites drawn within a part of the target: a pair of triangles wholly
            // outside it is passed by before it is set up to be drawn.
            if (cull && i + 5 < count
                && IsEmpty(triangleReach ? Intersect(Union(triangleReach[i / 3], triangleReach[i / 3 + 1]), setup.clip)
                                         : PrimitiveBounds(v + i, 6, setup.clip, setup.faults))) {
                i += 3;
                continue;
            }
            if (i + 5 < count && RasterSpriteQuad(setup, quads, v + i))
                i += 3;
            else
                RasterTriangle(setup, v[i], v[i + 1], v[i + 2]);
        }
        break;
    }
    case PrimitiveType::TriangleStrip:
        if (count == 4 && (RasterAxisQuad(setup, v) || RasterSpriteStrip(setup, v)))
            break;
        for (uint32_t i = 0; i + 2 < count; ++i) {
            if (i % 2 == 0)
                RasterTriangle(setup, v[i], v[i + 1], v[i + 2]);
            else
                RasterTriangle(setup, v[i + 1], v[i], v[i + 2]);
        }
        break;
    case PrimitiveType::TriangleFan:
        for (uint32_t i = 1; i + 1 < count; ++i)
            RasterTriangle(setup, v[0], v[i], v[i + 1]);
        break;
    case PrimitiveType::LineStrip:
        for (uint32_t i = 0; i + 1 < count; ++i)
            RasterLine(setup, v[i], v[i + 1]);
        break;
    case PrimitiveType::LineList:
        for (uint32_t i = 0; i + 1 < count; i += 2)
            RasterLine(setup, v[i], v[i + 1]);
        break;
    case PrimitiveType::PointList:
        break;
    }
}

void Device3D::ReleaseRecorded()
{
    // A block's textures are held by its run until the scene is drawn; the block stays, to be
    // compared with the next scene.
    for (KeptRun& run : mScene->keptRuns) {
        if (!run.textures)
            continue;
        for (const Surface* texture : run.textures->surfaces)
            UnmarkPending(*texture, this);
        run.textures.reset();
    }
    const Surface* unmarked = nullptr;
    for (SceneCommand& c : mScene->commands) {
        if (!c.texture)
            continue;
        if (c.texture != unmarked)
            UnmarkPending(*c.texture, this);
        unmarked = c.texture;
        c.texture->Release();
        c.texture = nullptr;
    }
    UnmarkPending(*mTarget, this);
}

void Device3D::FinishPendingWith(const Palette& palette)
{
    {
        std::lock_guard<std::mutex> scene(mSceneMutex);
        if (!mInScene || mImmediate)
            return;
        bool uses = false;
        mScene->ForEach([&](const SceneCommand& c, const TLVertex*) {
            if (c.texture && !uses) {
                std::lock_guard<std::mutex> lock(c.texture->mMutex);
                uses = c.texture->mPalette == &palette;
            }
        });
        if (!uses)
            return;
    }
    FinishPending();
}

void Device3D::FinishPending()
{
    std::lock_guard<std::mutex> scene(mSceneMutex);
    if (!mInScene || mImmediate)
        return;
    mScene->ForEach([this](const SceneCommand& c, const TLVertex* pool) { Rasterise(c, pool + c.first, c.clip); });
    NoteDrawn({0, 0, mTarget->mWidth, mTarget->mHeight});
    ReleaseRecorded();
    mScene->Clear();
    ++mSceneSerial;
    mImmediate = true;
    mLastValid = false;
}

void Device3D::ChooseBackdrop(const SceneCut& cut, bool whole)
{
    // Kept pixels the scene cannot go by are let go.
    if (mBackdrop && mBackdrop->Commands() > 0 && (!cut.holds || (whole && !cut.unchanged)))
        mBackdrop->Drop();
    if (whole)
        return;
    std::lock_guard<std::mutex> lock(mTarget->mMutex);
    if (mTarget->mLocked) {
        if (mBackdrop)
            mBackdrop->Drop();
        return;
    }
    const auto use = [this](size_t commands) {
        if (!mBackdrop)
            mBackdrop = std::make_unique<SceneBackdrop>();
        mBackdrop->Use(commands, mTarget->mWidth, mTarget->mHeight, mTarget->mPitch, BytesPerPixel(mTarget->mFormat));
        mBackdropShorter = mBackdropLonger = mBackdropAtKept = 0;
        mBackdropLongerLeast = SIZE_MAX;
    };
    // The count kept moves to the scenes' settled commands once they have stood for a while: a
    // command below the kept ones that changes costs the rectangles it reaches drawn without
    // them, a new count costs the kept pixels, and commands above the kept ones cost their part
    // of every scene's damage. So the count grows to what the scenes lately left standing where
    // those that changed at or below it were few among them: a still picture with a small
    // animation now and then takes the commands above that into the kept pixels, and a batch
    // that changes in every other scene is left above them.
    constexpr int kScenesToShorten = 4, kScenesToLengthen = 16;
    const size_t kept = mBackdrop ? mBackdrop->Commands() : 0;
    const auto changedAtKept = [this] {
        if (++mBackdropAtKept > kScenesToLengthen / 4) {
            mBackdropLonger = mBackdropAtKept = 0;
            mBackdropLongerLeast = SIZE_MAX;
        }
    };
    if (kept == 0) {
        if (cut.settled > 0)
            use(cut.settled);
    } else if (!cut.unchanged) {
        changedAtKept();
        if (++mBackdropShorter >= kScenesToShorten && cut.settled > 0)
            use(cut.settled);
    } else if (cut.settled > kept) {
        mBackdropShorter = 0;
        mBackdropLongerLeast = std::min(mBackdropLongerLeast, cut.settled);
        if (++mBackdropLonger >= kScenesToLengthen)
            use(mBackdropLongerLeast);
    } else {
        mBackdropShorter = 0;
        changedAtKept();
    }
}

void Device3D::DrawDamage(const std::vector<RasterClip>& damage, bool restore)
{
    // A long list cut by the rectangles looks at each of its triangles' reach for every one of
    // them: they are worked out once, the first time a rectangle cuts it.
    std::vector<size_t> reachAt;
    std::vector<RasterClip> reaches;
    const auto reachesWithin
        = [&](const SceneCommand& c, const TLVertex* pool, size_t index, const RasterClip& r) -> const RasterClip* {
        if (c.fill || c.type != PrimitiveType::TriangleList || c.count <= 6 || Contains(Intersect(c.clip, r), c.bounds))
            return nullptr;
        if (reachAt.empty())
            reachAt.assign(mScene->Size(), SIZE_MAX);
        if (reachAt[index] == SIZE_MAX) {
            reachAt[index] = reaches.size();
            reaches.resize(reaches.size() + c.count / 3);
            TriangleReaches(pool + c.first, c.count / 3, c.faults, reaches.data() + reachAt[index]);
        }
        return reaches.data() + reachAt[index];
    };
    SceneBackdrop* backdrop = mBackdrop && mBackdrop->Commands() > 0 ? mBackdrop.get() : nullptr;
    const size_t below = backdrop ? backdrop->Commands() : 0;
    // The rectangles are apart: each is drawn on its own, its commands in order. Where the kept
    // pixels of the commands below are good they are copied back and only the commands above
    // drawn; else all are drawn and the pixels of those below kept on the way.
    for (const RasterClip& r : damage) {
        const bool restored = restore && backdrop && backdrop->Holds(r);
        if (restored) {
            std::lock_guard<std::mutex> lock(mTarget->mMutex);
            if (mTarget->mLocked)
                continue;
            backdrop->Restore(r, mTarget->mPixels.data());
            mTarget->mStamp = NextStamp();
        }
        const auto keep = [&] {
            std::lock_guard<std::mutex> lock(mTarget->mMutex);
            if (!mTarget->mLocked)
                backdrop->Keep(r, mTarget->mPixels.data());
        };
        size_t index = 0;
        mScene->ForEach([&](const SceneCommand& c, const TLVertex* pool) {
            if (index == below && backdrop && !restored)
                keep();
            if ((index++ >= below || !restored) && !IsEmpty(Intersect(c.bounds, r)))
                Rasterise(c, pool + c.first, r, reachesWithin(c, pool, index - 1, r), backdrop && index > below);
        });
        if (index == below && backdrop && !restored)
            keep();
    }
}

void Device3D::DrawScene()
{
    std::vector<DDRect> writes;
    const bool writtenAll = !TakeWrites(*mTarget, writes);
    std::vector<RasterClip> written;
    for (const DDRect& r : writes)
        written.push_back({r.left, r.top, r.right, r.bottom});
    ++mSceneSerial;
    AgeKept();
    if (mImmediate) {
        mImmediate = false;
        mLastValid = false;
        mScene->Clear();
        return;
    }
    std::vector<RasterClip> damage;
    bool whole = !mLastValid || writtenAll;
    SceneCut cut;
    cut.at = mBackdrop ? mBackdrop->Commands() : 0;
    cut.wholePastHalf = true;
    if (!whole) {
        SettleOpacity();
        damage = SceneDamage(*mLast, *mScene, written, mTarget->mWidth, mTarget->mHeight, &cut);
        // Drawn whole (which a scene always may be), a scene damaged over most of the target
        // costs less than its commands cut into many rectangles.
        int64_t area = 0;
        for (const RasterClip& r : damage)
            area += int64_t(r.right - r.left) * (r.bottom - r.top);
        whole = area * 2 > int64_t(mTarget->mWidth) * mTarget->mHeight;
    }
    // The kept pixels are good where none of the commands below that changed since the last scene
    // reaches: elsewhere they are let go, and kept anew where the damage is drawn.
    if (cut.holds && mBackdrop && mBackdrop->Commands() == cut.at) {
        mBackdrop->Follow(cut.atNow);
        for (const RasterClip& r : cut.changedBelow)
            mBackdrop->Forget(r);
    }
    ChooseBackdrop(cut, whole);
    const bool restore = !whole && cut.holds && mBackdrop && mBackdrop->Commands() == cut.atNow;
    if (whole) {
        mScene->ForEach([this](const SceneCommand& c, const TLVertex* pool) { Rasterise(c, pool + c.first, c.clip); });
        NoteDrawn({0, 0, mTarget->mWidth, mTarget->mHeight});
    } else if (!damage.empty()) {
        DrawDamage(damage, restore);
        NoteDrawn(damage);
    }
    ReleaseRecorded();
    std::swap(mLast, mScene);
    mScene->Clear();
    mLastValid = true;
}

} // namespace platform::dd
