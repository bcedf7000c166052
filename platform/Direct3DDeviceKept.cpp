// Commands of a scene kept and recorded again in a later one: a caller that draws the same thing
// scene after scene records it once, and the scene compares and draws as if it had been made anew.
#include "platform/Direct3D.h"
#include "platform/Direct3DScene.h"
#include "platform/Direct3DSurfaceNotes.h"
#include "platform/DirectDrawInternal.h"

#include <mutex>
#include <unordered_map>

namespace platform::dd {

namespace {

// A copy unused for this many ended scenes belongs to a caller that no longer draws with it.
constexpr int kKeptIdleScenes = 8;

} // namespace

KeptTextures::~KeptTextures()
{
    for (Surface* texture : surfaces)
        texture->Release();
}

bool Device3D::MarkScene(SceneMark& mark)
{
    std::lock_guard<std::mutex> scene(mSceneMutex);
    if (!mInScene || mImmediate)
        return false;
    mark.scene = mSceneSerial;
    mark.commands = mScene->Size();
    return true;
}

uint64_t Device3D::KeepCommands(const SceneMark& mark)
{
    std::lock_guard<std::mutex> scene(mSceneMutex);
    DropKept();
    if (!mInScene || mImmediate || mark.scene != mSceneSerial || mark.commands > mScene->Size())
        return 0;
    if (!mKept)
        mKept = std::make_unique<KeptCommands>();
    KeptCommands& kept = *mKept;
    kept.textures = std::make_shared<KeptTextures>();
    std::unordered_map<Surface*, uint32_t> textureIndex;
    bool drawing = false, refused = false;
    size_t index = 0;
    mScene->ForEach([&](const SceneCommand& command, const TLVertex* pool) {
        if (index++ < mark.commands || refused)
            return;
        SceneCommand c = command;
        if (!c.fill) {
            // A copy with commands of different faults would be refused every scene.
            if (drawing && !SameFaults(c.faults, kept.faults)) {
                refused = true;
                return;
            }
            kept.faults = c.faults;
            drawing = true;
        }
        // Opacity settled from a texture is settled again whenever the copy is shown.
        if (c.opacityFromTexture) {
            c.opacityFromTexture = false;
            c.opacityPending = true;
        }
        const TLVertex* v = pool + c.first;
        c.first = static_cast<uint32_t>(kept.frame.vertices.size());
        if (!c.fill)
            kept.frame.vertices.insert(kept.frame.vertices.end(), v, v + c.count);
        uint32_t texture = 0;
        if (c.texture) {
            const auto found = textureIndex.emplace(c.texture, static_cast<uint32_t>(kept.textures->surfaces.size()));
            if (found.second) {
                c.texture->AddRef();
                kept.textures->surfaces.push_back(c.texture);
                // A texture changed within the scene has had it drawn at once: every command
                // of one texture has its stamps.
                kept.stamps.push_back({c.textureStamp, c.paletteStamp});
            }
            texture = found.first->second;
        }
        kept.textureOf.push_back(texture);
        kept.frame.commands.push_back(c);
    });
    if (refused) {
        DropKept();
        return 0;
    }
    kept.stamp = NextStamp();
    kept.version = 0;
    kept.idle = 0;
    mScene->keptRuns.push_back({mark.commands, kept.frame.commands.size(), kept.stamp, kept.version, {}, {}, 0});
    return kept.stamp;
}

bool Device3D::RepeatKept(uint64_t stamp)
{
    std::lock_guard<std::mutex> scene(mSceneMutex);
    if (stamp == 0 || !mKept || stamp != mKept->stamp || !mInScene || mTarget->IsLocked())
        return false;
    KeptCommands& kept = *mKept;
    // Every command made now would carry the faults of now and its texture's stamps of now: the
    // copy holds only while the faults are the same, and takes the stamps.
    if (!kept.frame.commands.empty() && !SameFaults(kept.faults, Faults()))
        return false;
    const std::vector<Surface*>& textures = kept.textures->surfaces;
    mKeptStamps.resize(textures.size());
    bool changed = false;
    for (size_t t = 0; t < textures.size(); ++t) {
        Surface& texture = *textures[t];
        std::lock_guard<std::mutex> lock(texture.mMutex);
        if (texture.mLocked)
            return false;
        KeptTexture& now = mKeptStamps[t];
        now.stamp = texture.mStamp;
        now.paletteStamp = texture.mPalette ? texture.mPalette->Stamp() : 0;
        now.opaque = OpaqueTexels(texture, now.paletteStamp);
        changed = changed || kept.stamps[t].stamp != now.stamp || kept.stamps[t].paletteStamp != now.paletteStamp;
    }
    if (changed) {
        for (size_t i = 0; i < kept.frame.commands.size(); ++i) {
            SceneCommand& c = kept.frame.commands[i];
            if (!c.texture)
                continue;
            const KeptTexture& now = mKeptStamps[kept.textureOf[i]];
            c.textureStamp = now.stamp;
            c.paletteStamp = now.paletteStamp;
        }
        for (size_t t = 0; t < textures.size(); ++t)
            kept.stamps[t] = {mKeptStamps[t].stamp, mKeptStamps[t].paletteStamp};
        // A copy whose stamps changed compares as another with the scenes that had it before.
        ++kept.version;
        kept.shown.reset();
    }
    kept.idle = 0;
    if (mImmediate) {
        // Each command is drawn as it comes, its vertices let go after it.
        for (const SceneCommand& command : kept.frame.commands) {
            SceneCommand c = command;
            c.first = static_cast<uint32_t>(mScene->vertices.size());
            if (!c.fill) {
                const TLVertex* v = kept.frame.vertices.data() + command.first;
                mScene->vertices.insert(mScene->vertices.end(), v, v + c.count);
            }
            Record(c);
        }
        return true;
    }
    if (!kept.shown) {
        // Whether a blend reads the target is settled once for each texture, rather than for
        // each command when the scene is drawn (a texture changed within the scene has had it
        // drawn at once). Scenes that refer to the block made before keep it as it was.
        auto shown = std::make_shared<SceneFrame>();
        shown->commands = kept.frame.commands;
        shown->vertices = kept.frame.vertices;
        for (size_t i = 0; i < shown->commands.size(); ++i) {
            SceneCommand& c = shown->commands[i];
            if (!c.opacityPending)
                continue;
            c.opacityPending = false;
            c.opacityFromTexture = true;
            c.readsTarget = !mKeptStamps[kept.textureOf[i]].opaque;
            c.cover = c.readsTarget ? RasterClip{} : OpaqueCover(c, shown->vertices.data());
        }
        kept.shown = std::move(shown);
    }
    // The scene refers to the block and holds its textures until it is drawn.
    const size_t count = kept.shown->commands.size();
    if (count == 0)
        return true;
    if (mScene->Empty())
        MarkPending(*mTarget, this);
    for (const Surface* texture : textures)
        MarkPending(*texture, this);
    mScene->keptRuns.push_back(
        {mScene->Size(), count, kept.stamp, kept.version, kept.shown, kept.textures, mScene->commands.size()});
    mScene->referenced += count;
    return true;
}

void Device3D::DropKept()
{
    if (!mKept)
        return;
    mKept->frame.Clear();
    mKept->shown.reset();
    mKept->textures.reset();
    mKept->textureOf.clear();
    mKept->stamps.clear();
    mKept->stamp = 0;
    mKept->idle = 0;
}

void Device3D::AgeKept()
{
    if (mKept && mKept->stamp != 0 && ++mKept->idle > kKeptIdleScenes)
        DropKept();
}

} // namespace platform::dd
