// Tracker modules through libopenmpt, rendered at the mixer's rate in stereo.
#include "platform/AudioDevice.h"
#include "platform/audio/Decoder.h"
#include "platform/audio/OpenMptLibrary.h"

#include <cmath>

namespace platform::audio {
namespace {

// Owns the module handle from construction and destroys it at the end; the library table is only
// referenced and must outlive the decoder.
class ModuleDecoder final : public Decoder {
public:
    ModuleDecoder(const OpenMptLibrary& library, openmpt_module* module) : mLibrary(library), mModule(module) { }
    ~ModuleDecoder() override { mLibrary.module_destroy(mModule); }

    int Channels() const override { return 2; }
    uint32_t Rate() const override { return kAudioSampleRate; }
    size_t Read(int16_t* out, size_t frames) override
    {
        // The count returned is the frames rendered; 0 means the song has ended.
        return mLibrary.module_read_interleaved_stereo(mModule, kAudioSampleRate, frames, out);
    }
    bool Seek(uint64_t frame) override
    {
        // The library seeks by time: at 44100 Hz, frame 88200 becomes second 2.0.
        mLibrary.module_set_position_seconds(mModule, static_cast<double>(frame) / kAudioSampleRate);
        return true;
    }
    // The library counts extra plays: -1 repeats forever, 0 plays once.
    void SetRepeat(bool repeat) override { mLibrary.module_set_repeat_count(mModule, repeat ? -1 : 0); }
    bool SeekOrder(int order) override
    {
        // An order out of range is refused before the library is called, so the position stays
        // put.
        if (order < 0 || order >= mLibrary.module_get_num_orders(mModule))
            return false;
        mLibrary.module_set_position_order_row(mModule, order, 0);
        return true;
    }
    void SetAmplify(int percent) override
    {
        // 50 plays the module as it was made; the gain follows the ratio.
        const double ratio = percent <= 0 ? 1e-5 : percent / 50.0;
        // Millibels are hundredths of a decibel, hence 2000 times the logarithm: 50 gives 0, 100
        // gives 602, 25 gives -602. Zero or less uses the ratio 1e-5, which gives -10000, since
        // the logarithm of 0 is not finite.
        mLibrary.module_set_render_param(mModule, OPENMPT_MODULE_RENDER_MASTERGAIN_MILLIBEL,
            static_cast<int32_t>(std::lround(2000.0 * std::log10(ratio))));
    }

private:
    const OpenMptLibrary& mLibrary;
    openmpt_module* mModule;
};

} // namespace

std::unique_ptr<Decoder> OpenModule(FileBytes bytes, std::string* error)
{
    if (bytes == nullptr || bytes->empty())
        return nullptr;
    const OpenMptLibrary* library = OpenMpt(error);
    if (library == nullptr)
        return nullptr;
    int code = 0;
    const char* message = nullptr;
    openmpt_module* module = library->module_create_from_memory2(
        bytes->data(), bytes->size(), library->log_func_silent, nullptr, nullptr, nullptr, &code, &message, nullptr);
    if (module == nullptr) {
        // The text is copied into the caller's string before the library's own copy is freed.
        if (error != nullptr)
            *error = message != nullptr ? message : "not a tracker module";
        library->free_string(message);
        return nullptr;
    }
    library->free_string(message);
    return std::make_unique<ModuleDecoder>(*library, module);
}

} // namespace platform::audio
