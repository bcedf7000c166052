#include "engine/resources/ResourceManager.h"

namespace Engine {

ResourceManager::ResourceManager(AppBase* app) : mApp(app) { }

ResourceManager::~ResourceManager() = default;

} // namespace Engine
