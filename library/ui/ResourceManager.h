#pragma once
// The engine's resource manager with the path manager's language redirection applied to every
// image, font and sound it loads, and a step-by-step group loading that counts its progress for
// loading screens.
#include "engine/resources/ResourceManager.h"

#include <cstdint>
#include <string>

namespace Engine {
class AppBase;
}

namespace tovak::ui {

class ResourceManager : public Engine::ResourceManager {
public:
    explicit ResourceManager(Engine::AppBase* app);
    ~ResourceManager() override;

    // Clears the error state and begins loading the group; the total is its resource count.
    void start_loading(const std::string& group);
    // Loads the next resource: true while one was loaded, false when the group is complete (it
    // is then marked loaded). A resource that fails raises "Can't load resources".
    bool load_next();
    uint32_t loaded_count() const { return m_loaded_count; }
    uint32_t total_count() const { return m_total_count; }

protected:
    bool LoadImageResource(ImageRes* res) override;
    bool LoadFontResource(FontRes* res) override;
    bool LoadSoundResource(SoundRes* res) override;

private:
    // Points the record at the language's loose file of its path, when there is one.
    void redirect(BaseRes* res) const;

    uint32_t m_total_count = 0;
    uint32_t m_loaded_count = 0;
};

} // namespace tovak::ui
