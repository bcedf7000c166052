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

bool Device3D::MarkScene(SceneMark& mark)
{
    std::lock_guard<std::mutex> scene(mSceneMutex);
    if (!mInScene || mImmediate)
        return false;
    mark.scene = mSceneSerial;
    mark.commands = mScene->commands.size();
    return true;
}

uint64_t Device3D::KeepCommands(const SceneMark& mark)
{
    std::lock_guard<std::mutex> scene(mSceneMutex);
    DropKept();
    if (!mInScene || mImmediate || mark.scene != mSceneSerial || mark.commands > mScene->commands.size())
        return 0;
    if (!mKept)
        mKept = std::make_unique<KeptCommands>();
    KeptCommands& kept = *mKept;
    std::unordered_map<Surface*, uint32_t> textureIndex;
    bool drawing = false;
    for (size_t i = mark.commands; i < mScene->commands.size(); ++i) {
        SceneCommand c = mScene->commands[i];
        if (!c.fill) {
            // A copy with commands of different faults would be refused every scene.
            if (drawing && !SameFaults(c.faults, kept.faults)) {
                DropKept();
                return 0;
            }
            kept.faults = c.faults;
            drawing = true;
        }
        const TLVertex* v = mScene->vertices.data() + c.first;
        c.first = static_cast<uint32_t>(kept.frame.vertices.size());
        if (!c.fill)
            kept.frame.vertices.insert(kept.frame.vertices.end(), v, v + c.count);
        uint32_t texture = 0;
        if (c.texture) {
            const auto found = textureIndex.emplace(c.texture, static_cast<uint32_t>(kept.textures.size()));
            if (found.second) {
                c.texture->AddRef();
                kept.textures.push_back(c.texture);
            }
            texture = found.first->second;
        }
        kept.textureOf.push_back(texture);
        kept.frame.commands.push_back(c);
    }
    kept.stamp = NextStamp();
    kept.version = 0;
    kept.idle = 0;
    mScene->keptRuns.push_back({mark.commands, kept.frame.commands.size(), kept.stamp, kept.version});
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
    mKeptStamps.resize(kept.textures.size());
    for (size_t t = 0; t < kept.textures.size(); ++t) {
        Surface& texture = *kept.textures[t];
        std::lock_guard<std::mutex> lock(texture.mMutex);
        if (texture.mLocked)
            return false;
        KeptTexture& now = mKeptStamps[t];
        now.stamp = texture.mStamp;
        now.paletteStamp = texture.mPalette ? texture.mPalette->Stamp() : 0;
        now.opaque = OpaqueTexels(texture, now.paletteStamp);
    }
    bool changed = false;
    for (size_t i = 0; i < kept.frame.commands.size(); ++i) {
        SceneCommand& c = kept.frame.commands[i];
        if (!c.texture)
            continue;
        const KeptTexture& now = mKeptStamps[kept.textureOf[i]];
        changed = changed || c.textureStamp != now.stamp || c.paletteStamp != now.paletteStamp;
        c.textureStamp = now.stamp;
        c.paletteStamp = now.paletteStamp;
    }
    // A copy whose stamps changed compares as another with the scenes that had it before.
    if (changed)
        ++kept.version;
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
    // As Record would keep each command, at once; whether a blend reads the target is settled
    // now, once for each texture, rather than for each command when the scene is drawn (a
    // texture changed within the scene has had it drawn at once).
    const size_t start = mScene->commands.size();
    const auto base = static_cast<uint32_t>(mScene->vertices.size());
    mScene->keptRuns.push_back({start, kept.frame.commands.size(), kept.stamp, kept.version});
    if (start == 0 && !kept.frame.commands.empty())
        MarkPending(*mTarget, this);
    mScene->vertices.insert(mScene->vertices.end(), kept.frame.vertices.begin(), kept.frame.vertices.end());
    mScene->commands.insert(mScene->commands.end(), kept.frame.commands.begin(), kept.frame.commands.end());
    const Surface* previous = start > 0 ? mScene->commands[start - 1].texture : nullptr;
    for (size_t i = start; i < mScene->commands.size(); ++i) {
        SceneCommand& c = mScene->commands[i];
        c.first += base;
        if (c.texture) {
            c.texture->AddRef();
            if (i == 0 || c.texture != previous)
                MarkPending(*c.texture, this);
            if (c.opacityPending) {
                c.opacityPending = false;
                c.readsTarget = !mKeptStamps[kept.textureOf[i - start]].opaque;
                if (c.readsTarget)
                    c.cover = {};
            }
        }
        previous = c.texture;
    }
    return true;
}

void Device3D::DropKept()
{
    if (!mKept)
        return;
    for (Surface* texture : mKept->textures)
        texture->Release();
    mKept->frame.Clear();
    mKept->textures.clear();
    mKept->textureOf.clear();
    mKept->stamp = 0;
    mKept->idle = 0;
}

void Device3D::AgeKept()
{
    if (mKept && mKept->stamp != 0 && ++mKept->idle > kKeptIdleScenes)
        DropKept();
}

} // namespace platform::dd
