/*
 * Points each image, font and sound record at its resolved file before the engine loads it, and
 * loads a group one resource at a time. start_loading must come first, as it begins the group and
 * resets the counters; load_next is then called until it returns false.
 */
#include "library/ui/ResourceManager.h"

#include "engine/app/AppBase.h"
#include "library/FileExists.h"
#include "library/Logger.h"
#include "library/ThrowPoint.h"
#include "library/ui/PathManager.h"

#include <ostream>

namespace tovak::ui {

ResourceManager::ResourceManager(Engine::AppBase* app) : Engine::ResourceManager(app) { }

ResourceManager::~ResourceManager() = default;

void ResourceManager::redirect(BaseRes* res) const
{
    const std::string resolved = PathManager::instance().resolve(res->mPath);
    // The record is changed only when the resolved file exists, so otherwise the engine loads from
    // the original path.
    if (resolved != res->mPath && file_exists(resolved))
        res->mPath = resolved;
}

bool ResourceManager::LoadImageResource(ImageRes* res)
{
    redirect(res);
    return Engine::ResourceManager::LoadImageResource(res);
}

bool ResourceManager::LoadFontResource(FontRes* res)
{
    redirect(res);
    return Engine::ResourceManager::LoadFontResource(res);
}

bool ResourceManager::LoadSoundResource(SoundRes* res)
{
    redirect(res);
    return Engine::ResourceManager::LoadSoundResource(res);
}

void ResourceManager::start_loading(const std::string& group)
{
    // load_next tells a finished group from a failed one by the error state, so an old error must
    // be gone first.
    ClearError();
    StartLoadResources(group);
    m_loaded_count = 0;
    m_total_count = static_cast<uint32_t>(GetNumResources(group));
}

bool ResourceManager::load_next()
{
    if (LoadNextResource()) {
        ++m_loaded_count;
        return true;
    }
    if (!HadError()) {
        mLoadedGroups.insert(mCurResGroup);
        return false;
    }
    error_log << GetErrorText() << std::endl;
    throw_runtime_error(__FILE__, __LINE__, "tovak::ui::ResourceManager::load_next", "Can't load resources");
}

} // namespace tovak::ui
