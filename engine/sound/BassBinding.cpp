/*
 * Fills one table of BASS function pointers that its users share through gBass. GetBassInstance
 * gives Acquire the library path, the message for a missing library and BindAllBass, which looks
 * up the entry points by name. A Binder carries the outcome from one lookup to the next, and its
 * final state decides whether the binding succeeds. A user that got the table gives it back with
 * ReleaseBassInstance.
 */
#include "engine/sound/BassBinding.h"

#include "engine/sound/SharedBinding.h"

#include <string>

namespace Engine {
namespace {

SharedBinding<BASS_INSTANCE> gBass;

class Binder {
public:
    explicit Binder(BASS_INSTANCE& binding) : mBinding(binding) { }

    // A needed entry point: its absence is shown, and the binding fails.
    template <typename Pointer>
    void Need(Pointer& slot, const char* name)
    {
        // After the first failure the remaining needed lookups are skipped, so the player sees one
        // message, not one for each missing name.
        if (!mOk)
            return;
        Find(slot, name);
        if (slot == nullptr) {
            std::string message = name;
            message += " function not found in bass.dll";
            ShowBindingFailure(message);
            mOk = false;
        }
    }
    // For optional entry points: a missing one leaves its slot null and the binding still valid,
    // so callers must test the slot before using it. The cast takes the slot's declared type on
    // trust; a wrong signature there would not be noticed until the call.
    template <typename Pointer>
    void Find(Pointer& slot, const char* name)
    {
        slot = reinterpret_cast<Pointer>(platform::audio::FindEntryPoint(mBinding.mModule, name));
    }
    bool Ok() const { return mOk; }
    void Fail(const std::string& text)
    {
        if (mOk)
            ShowBindingFailure(text);
        mOk = false;
    }

private:
    BASS_INSTANCE& mBinding;
    bool mOk = true;
};

bool BindAllBass(BASS_INSTANCE& b)
{
    Binder bind(b);
    bind.Find(b.BASS_SetConfig, "BASS_SetConfig");
    bind.Find(b.BASS_GetConfig, "BASS_GetConfig");
    // This must be settled before the first versioned lookup below, because it chooses which slot
    // receives BASS_Init and BASS_MusicLoad.
    b.mVersion2 = b.BASS_SetConfig != nullptr;
    bind.Need(b.BASS_GetVersion, "BASS_GetVersion");
    // Both forms are exported under the same name but take different arguments. Just one slot is
    // filled and the other stays null, so callers have to branch on mVersion2 as well.
    if (b.mVersion2)
        bind.Need(b.BASS_Init, "BASS_Init");
    else
        bind.Need(b.BASS_Init1, "BASS_Init");
    bind.Need(b.BASS_Free, "BASS_Free");
    bind.Need(b.BASS_Stop, "BASS_Stop");
    bind.Need(b.BASS_Start, "BASS_Start");
    bind.Find(b.BASS_SetGlobalVolumes, "BASS_SetGlobalVolumes");
    bind.Find(b.BASS_SetVolume, "BASS_SetVolume");
    // Either volume call is enough to go on, which is why both are looked up with Find and judged
    // together.
    if (b.BASS_SetGlobalVolumes == nullptr && b.BASS_SetVolume == nullptr)
        bind.Fail("Neither BASS_SetGlobalVolumes or BASS_SetVolume found in bass.dll");
    bind.Need(b.BASS_GetVolume, "BASS_GetVolume");
    bind.Need(b.BASS_GetInfo, "BASS_GetInfo");
    bind.Need(b.BASS_ChannelStop, "BASS_ChannelStop");
    bind.Need(b.BASS_ChannelPlay, "BASS_ChannelPlay");
    bind.Need(b.BASS_ChannelPause, "BASS_ChannelPause");
    bind.Need(b.BASS_ChannelSetAttributes, "BASS_ChannelSetAttributes");
    bind.Need(b.BASS_ChannelGetAttributes, "BASS_ChannelGetAttributes");
    bind.Need(b.BASS_ChannelSetPosition, "BASS_ChannelSetPosition");
    bind.Need(b.BASS_ChannelGetPosition, "BASS_ChannelGetPosition");
    bind.Need(b.BASS_ChannelSetFlags, "BASS_ChannelSetFlags");
    bind.Need(b.BASS_ChannelIsActive, "BASS_ChannelIsActive");
    bind.Need(b.BASS_ChannelSlideAttributes, "BASS_ChannelSlideAttributes");
    bind.Need(b.BASS_ChannelIsSliding, "BASS_ChannelIsSliding");
    bind.Need(b.BASS_ChannelGetLevel, "BASS_ChannelGetLevel");
    bind.Need(b.BASS_ChannelSetFX, "BASS_ChannelSetFX");
    bind.Need(b.BASS_ChannelRemoveFX, "BASS_ChannelRemoveFX");
    bind.Need(b.BASS_ChannelGetData, "BASS_ChannelGetData");
    bind.Need(b.BASS_ChannelSetSync, "BASS_ChannelSetSync");
    bind.Need(b.BASS_ChannelRemoveSync, "BASS_ChannelRemoveSync");
    if (b.mVersion2)
        bind.Need(b.BASS_MusicLoad, "BASS_MusicLoad");
    else
        bind.Need(b.BASS_MusicLoad1, "BASS_MusicLoad");
    bind.Need(b.BASS_MusicFree, "BASS_MusicFree");
    bind.Need(b.BASS_StreamCreateFile, "BASS_StreamCreateFile");
    bind.Need(b.BASS_StreamFree, "BASS_StreamFree");
    bind.Need(b.BASS_FXSetParameters, "BASS_FXSetParameters");
    bind.Need(b.BASS_FXGetParameters, "BASS_FXGetParameters");
    bind.Need(b.BASS_MusicGetAttribute, "BASS_MusicGetAttribute");
    bind.Need(b.BASS_MusicSetAttribute, "BASS_MusicSetAttribute");
    bind.Need(b.BASS_MusicGetOrders, "BASS_MusicGetOrders");
    bind.Need(b.BASS_MusicGetOrderPosition, "BASS_MusicGetOrderPosition");
    bind.Need(b.BASS_SampleLoad, "BASS_SampleLoad");
    bind.Need(b.BASS_SampleFree, "BASS_SampleFree");
    bind.Need(b.BASS_SampleSetInfo, "BASS_SampleSetInfo");
    bind.Need(b.BASS_SampleGetInfo, "BASS_SampleGetInfo");
    bind.Need(b.BASS_SampleGetChannel, "BASS_SampleGetChannel");
    bind.Need(b.BASS_SampleStop, "BASS_SampleStop");
    bind.Need(b.BASS_ErrorGetCode, "BASS_ErrorGetCode");
    // With the older library these slots stay null without a lookup. Even with version 2 their
    // absence does not fail the binding.
    if (b.mVersion2) {
        bind.Find(b.BASS_PluginLoad, "BASS_PluginLoad");
        bind.Find(b.BASS_ChannelGetLength, "BASS_ChannelGetLength");
        bind.Find(b.BASS_ChannelPreBuf, "BASS_ChannelPreBuf");
    }
    return bind.Ok();
}

} // namespace

BASS_INSTANCE* GetBassInstance() { return gBass.Acquire(".\\bass.dll", "Can't find bass.dll.", BindAllBass); }

void ReleaseBassInstance() { gBass.Release(); }

} // namespace Engine
