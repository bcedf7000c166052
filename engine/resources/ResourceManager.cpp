// The manager's records, its error state, unloading and the lookups by id.
#include "engine/resources/ResourceManager.h"

#include "engine/graphics/Font.h"
#include "engine/resources/ResourceHost.h"
#include "engine/resources/XMLParser.h"
#include "engine/toolbox/Formatting.h"
#include "engine/toolbox/TextHelpers.h"

namespace Engine {

// Lowercasing both sides makes "Menu" and "MENU" the same key wherever this ordering is used: in
// mLoadedGroups and in mResGroupMap.
bool ResourceGroupLess::operator()(const std::string& a, const std::string& b) const { return ToLower(a) < ToLower(b); }

void ResourceManager::BaseRes::DeleteResource(ResourceHost*) { }

void ResourceManager::ImageRes::DeleteResource(ResourceHost*) { mImage.Release(); }

void ResourceManager::SoundRes::DeleteResource(ResourceHost* host)
{
    // A record that was not loaded has -1 here, and without a host there is nobody to give the id
    // back to.
    if (mSoundId >= 0 && host != nullptr)
        host->HostReleaseSound(mSoundId);
    // Reset even when nothing was released, so a second call is harmless and GetSoundThrow sees
    // the sound as not loaded.
    mSoundId = -1;
}

ResourceManager::FontRes::~FontRes() { delete mFont; }

void ResourceManager::FontRes::DeleteResource(ResourceHost*)
{
    delete mFont;
    // The pointer has to be cleared because the destructor deletes mFont again; deleting null does
    // nothing.
    mFont = nullptr;
    mImage = nullptr;
}

ResourceManager::ResourceManager(ResourceHost* app) : mApp(app) { }

ResourceManager::~ResourceManager()
{
    // The maps free the records by themselves, but SoundRes has no destructor that gives its id
    // back, so the sounds must be released here while mApp and the maps still exist.
    for (ResMap* map : {&mImageMap, &mSoundMap, &mFontMap})
        for (auto& entry : *map)
            entry.second->DeleteResource(mApp);
}

bool ResourceManager::Fail(const std::string& text)
{
    // Later failures are dropped until ClearError runs, since they are often only consequences of
    // the first.
    if (mHasFailed)
        return false;
    mHasFailed = true;
    mError = text;
    if (mXMLParser != nullptr) {
        const int line = mXMLParser->GetCurrentLineNum();
        if (line > 0)
            mError += " on Line " + std::to_string(line);
        const std::string file = mXMLParser->GetFileName();
        if (!file.empty())
            mError += " in File '" + file + "'";
    }
    return false;
}

void ResourceManager::ClearError()
{
    mError.clear();
    mHasFailed = false;
}

void ResourceManager::DeleteResources(const std::string& group)
{
    // Only the loaded contents go. The records stay in their maps, so the raw pointers in
    // mResGroupMap remain valid.
    DeleteResourceMap(mImageMap, group);
    DeleteResourceMap(mSoundMap, group);
    DeleteResourceMap(mFontMap, group);
    mLoadedGroups.erase(group);
}

void ResourceManager::DeleteResourceMap(ResMap& map, const std::string& group)
{
    for (auto& entry : map)
        if (group.empty() || entry.second->mResGroup == group)
            entry.second->DeleteResource(mApp);
}

bool ResourceManager::IsGroupLoaded(const std::string& group) const { return mLoadedGroups.count(group) != 0; }

int ResourceManager::GetNumResources(const std::string& group) const
{
    int count = 0;
    // The total over all maps includes "!program" records, which the count for a named group
    // leaves out: a group of five records with two of them "!program" gives 3.
    if (group.empty()) {
        for (const ResMap* map : {&mImageMap, &mSoundMap, &mFontMap})
            count += static_cast<int>(map->size());
        return count;
    }
    const auto found = mResGroupMap.find(group);
    if (found != mResGroupMap.end())
        for (const BaseRes* res : found->second)
            if (!res->mFromProgram)
                ++count;
    return count;
}

namespace {

// The cast is unchecked. It relies on each map holding one kind of record, so Res must be the kind
// that belongs to the map passed in.
template <class Res>
Res* FindRes(const ResourceManager::ResMap& map, const std::string& id)
{
    const auto found = map.find(id);
    return found != map.end() ? static_cast<Res*>(found->second.get()) : nullptr;
}

} // namespace

SharedImageHandle ResourceManager::GetImage(const std::string& id)
{
    const ImageRes* res = FindRes<ImageRes>(mImageMap, id);
    // An unknown id and a known but unloaded image look the same to the caller: both give an empty
    // handle.
    return res != nullptr ? res->mImage : SharedImageHandle();
}

Font* ResourceManager::GetFont(const std::string& id)
{
    const FontRes* res = FindRes<FontRes>(mFontMap, id);
    return res != nullptr ? res->mFont : nullptr;
}

// A failed lookup is recorded like any failure, but throws its own text: an earlier failure's
// text would name the wrong resource.
SharedImageHandle ResourceManager::GetImageThrow(const std::string& id)
{
    const ImageRes* res = FindRes<ImageRes>(mImageMap, id);
    // A record that is known but not loaded counts as not found, so the caller never receives an
    // empty handle.
    if (res != nullptr && res->mImage.GetImage() != nullptr)
        return res->mImage;
    const std::string text = FormatToString("Image resource not found: %s", id.c_str());
    Fail(text);
    throw ResourceManagerException(text);
}

int ResourceManager::GetSoundThrow(const std::string& id)
{
    const SoundRes* res = FindRes<SoundRes>(mSoundMap, id);
    if (res != nullptr && res->mSoundId != -1)
        return res->mSoundId;
    const std::string text = FormatToString("Sound resource not found: %s", id.c_str());
    Fail(text);
    throw ResourceManagerException(text);
}

Font* ResourceManager::GetFontThrow(const std::string& id)
{
    FontRes* res = FindRes<FontRes>(mFontMap, id);
    if (res != nullptr && res->mFont != nullptr)
        return res->mFont;
    const std::string text = FormatToString("Font resource not found: %s", id.c_str());
    Fail(text);
    throw ResourceManagerException(text);
}

} // namespace Engine
