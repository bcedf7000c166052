#pragma once
// One shared, counted binding of a sound library: the first user loads the library and binds its
// entry points; the last one to let go frees it. Both sound library bindings are kept this way.
#include "platform/audio/SoundLibrary.h"

#include <memory>
#include <mutex>
#include <string>

namespace Engine {

// A failure of a sound library binding, shown in an error message box.
void ShowBindingFailure(const std::string& text);

template <typename Binding>
class SharedBinding {
public:
    // The binding with one more user counted. On first use `libraryPath` is loaded (when it is
    // missing, `missingText` is shown) and `bindAll(binding)` fills the entry points; when either
    // fails, nothing is kept and null comes back.
    template <typename BindAll>
    Binding* Acquire(const char* libraryPath, const char* missingText, BindAll bindAll)
    {
        std::lock_guard<std::mutex> hold(mLock);
        if (mInstance == nullptr) {
            auto binding = std::make_unique<Binding>();
            binding->mModule = platform::audio::LoadSoundLibrary(libraryPath);
            if (binding->mModule == nullptr) {
                ShowBindingFailure(missingText);
                return nullptr;
            }
            if (!bindAll(*binding)) {
                platform::audio::FreeSoundLibrary(binding->mModule);
                return nullptr;
            }
            mInstance = binding.release();
        }
        ++mUsers;
        return mInstance;
    }

    // One user fewer; the last frees the library.
    void Release()
    {
        std::lock_guard<std::mutex> hold(mLock);
        if (mInstance == nullptr || --mUsers > 0)
            return;
        platform::audio::FreeSoundLibrary(mInstance->mModule);
        delete mInstance;
        mInstance = nullptr;
    }

private:
    std::mutex mLock;
    Binding* mInstance = nullptr;
    int mUsers = 0;
};

} // namespace Engine
