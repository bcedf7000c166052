/*
 * Plays static PCM buffers through the shared mixer and answers with DirectSound's result codes. A
 * device must be given a cooperative level before it creates buffers; each secondary buffer then
 * owns one voice over a sample block, and a duplicate gets its own voice over the same block. The
 * primary buffer has no voice: it carries a format, and playing or stopping it does nothing.
 * Changes to a voice that may be sounding are made under the mixer's recursive lock. Operations
 * that tests can make fail go through a process-wide table of call counts before they check their
 * arguments.
 */
#include "platform/audio/DirectSound.h"

#include <cmath>
#include <map>
#include <mutex>

namespace platform::ds {
namespace {

// One lock guards both maps, because a fault is filed under a call number that only means
// something against the current count. Counts start at 1 with the first call.
struct FaultTable {
    std::mutex lock;
    std::map<std::string, int> calls;
    std::map<std::string, std::map<int, Result>> faults; // by call number
};

// A function-local static is built on first use, so the table is ready even for a call made during
// another file's static initialisation.
FaultTable& Faults()
{
    static FaultTable table;
    return table;
}

// Counts the call, then looks for a fault filed under exactly that number. Callers use the result
// as a condition: DS_OK is 0 and lets them go on, while any other code is returned at once. A call
// that is later refused for its arguments has still been counted.
Result EnterCall(const char* name)
{
    FaultTable& table = Faults();
    std::lock_guard<std::mutex> hold(table.lock);
    const int call = ++table.calls[name];
    auto found = table.faults.find(name);
    if (found == table.faults.end())
        return DS_OK;
    auto fault = found->second.find(call);
    if (fault == found->second.end())
        return DS_OK;
    const Result code = fault->second;
    // A fault fires once; the next call of the same name goes through unless it has an entry of
    // its own.
    found->second.erase(fault);
    return code;
}

// Hundredths of a decibel as a 16.16 gain; the lowest value is silence.
int32_t Attenuation(int32_t hundredths)
{
    // The lowest value has to be caught here, since the formula would give a small gain of 10^-5
    // and not true silence.
    if (hundredths <= DSBVOLUME_MIN)
        return 0;
    if (hundredths >= 0)
        return audio::Voice::kUnity;
    // Dividing by 2000 turns hundredths into decibels (100) and decibels into an amplitude ratio
    // (20). So -2000, which is -20 dB, gives a tenth of kUnity.
    return static_cast<int32_t>(std::lround(audio::Voice::kUnity * std::pow(10.0, hundredths / 2000.0)));
}

// The block size must agree with the other fields: 2 channels of 16 bits need blockAlign 4.
// avgBytesPerSec is left out here and checked by SetFormat alone.
bool ValidPcm(const WaveFormat& format)
{
    return format.formatTag == WAVE_FORMAT_PCM && (format.channels == 1 || format.channels == 2)
        && (format.bitsPerSample == 8 || format.bitsPerSample == 16)
        && format.blockAlign == format.channels * format.bitsPerSample / 8 && format.samplesPerSec >= DSBFREQUENCY_MIN
        && format.samplesPerSec <= DSBFREQUENCY_MAX;
}

bool ValidDescSize(uint32_t size) { return size == 20 || size == 36; }

} // namespace

// Turns "n-th from now" into an absolute call number. With 3 Play calls counted, nth 1 files the
// fault under 4, the number EnterCall reaches on the next Play. A second fault for the same number
// replaces the first.
void InjectFault(const std::string& name, int nth, Result code)
{
    FaultTable& table = Faults();
    std::lock_guard<std::mutex> hold(table.lock);
    table.faults[name][table.calls[name] + nth] = code;
}

// The counts go together with the faults, so numbering starts again at 1 for every name.
void ClearFaults()
{
    FaultTable& table = Faults();
    std::lock_guard<std::mutex> hold(table.lock);
    table.faults.clear();
    table.calls.clear();
}

int CallCount(const std::string& name)
{
    FaultTable& table = Faults();
    std::lock_guard<std::mutex> hold(table.lock);
    auto found = table.calls.find(name);
    return found == table.calls.end() ? 0 : found->second;
}

// --- Device ---

Result DirectSoundCreate(const void* device, std::unique_ptr<DirectSound>& sound, void* outer)
{
    // Cleared before any check, so the caller holds no device after a refusal, whatever the
    // pointer held before.
    sound.reset();
    if (const Result fault = EnterCall("DirectSoundCreate"))
        return fault;
    if (device != nullptr || outer != nullptr)
        return DSERR_INVALIDPARAM;
    // The constructor is private and open to this friend function, which std::make_unique could
    // not use.
    sound.reset(new DirectSound());
    return DS_OK;
}

DirectSound::DirectSound() : mMixer(audio::AcquireMixer()) { }

DirectSound::~DirectSound() = default;

Result DirectSound::SetCooperativeLevel(WindowHandle window, uint32_t level)
{
    if (const Result fault = EnterCall("SetCooperativeLevel"))
        return fault;
    if (window == nullptr || level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY)
        return DSERR_INVALIDPARAM;
    // Stored for later checks: 0 means no level was ever set and blocks CreateSoundBuffer, while
    // the primary buffer compares it for SetFormat and Lock.
    mLevel = level;
    return DS_OK;
}

Result DirectSound::CreateSoundBuffer(const BufferDesc& desc, std::unique_ptr<DirectSoundBuffer>& buffer)
{
    buffer.reset();
    if (const Result fault = EnterCall("CreateSoundBuffer"))
        return fault;
    if (!ValidDescSize(desc.size))
        return DSERR_INVALIDPARAM;
    if (mLevel == 0)
        return DSERR_UNINITIALIZED;
    // The primary buffer must come without a size or a format. It starts as 16-bit stereo at 22050
    // Hz, hence 22050 * 4 = 88200 bytes per second, and SetFormat may change that later.
    if ((desc.flags & DSBCAPS_PRIMARYBUFFER) != 0) {
        if (desc.bufferBytes != 0 || desc.format != nullptr)
            return DSERR_INVALIDPARAM;
        buffer.reset(new DirectSoundBuffer(*this, desc.flags));
        buffer->mFormat = WaveFormat{WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 0};
        return DS_OK;
    }
    if (desc.format == nullptr)
        return DSERR_INVALIDPARAM;
    if (desc.bufferBytes < DSBSIZE_MIN || desc.bufferBytes > DSBSIZE_MAX)
        return DSERR_INVALIDPARAM;
    const WaveFormat& format = *desc.format;
    // Tested apart from ValidPcm so that a non-PCM tag gets its own code, while a malformed PCM
    // format counts as a bad parameter.
    if (format.formatTag != WAVE_FORMAT_PCM)
        return DSERR_BADFORMAT;
    if (!ValidPcm(format))
        return DSERR_INVALIDPARAM;
    auto samples = std::make_shared<std::vector<uint8_t>>();
    try {
        // Fills the buffer with silence: 8-bit PCM is unsigned with its midpoint at 0x80, 16-bit
        // PCM is signed around 0.
        samples->assign(desc.bufferBytes, format.bitsPerSample == 8 ? 0x80 : 0);
    } catch (const std::bad_alloc&) {
        return DSERR_OUTOFMEMORY;
    }
    buffer.reset(new DirectSoundBuffer(*this, desc.flags));
    buffer->mFormat = format;
    buffer->mVoice = std::make_shared<audio::Voice>(
        samples, audio::PcmFormat{format.channels, format.bitsPerSample, format.samplesPerSec});
    return DS_OK;
}

Result DirectSound::DuplicateSoundBuffer(
    const DirectSoundBuffer& original, std::unique_ptr<DirectSoundBuffer>& duplicate)
{
    duplicate.reset();
    if (const Result fault = EnterCall("DuplicateSoundBuffer"))
        return fault;
    if (original.IsPrimary() || original.mVoice == nullptr)
        return DSERR_INVALIDCALL;
    // Held while the original's voice is read, so that its rate and format are taken between two
    // mixes.
    std::lock_guard<std::recursive_mutex> hold(mMixer->Lock());
    duplicate.reset(new DirectSoundBuffer(*this, original.mFlags));
    duplicate->mFormat = original.mFormat;
    duplicate->mVolume = original.mVolume;
    duplicate->mPan = original.mPan;
    duplicate->mFrequency = original.mFrequency;
    // Only the sample block is shared, so writing through either buffer changes both. The new
    // voice has its own play state, and the original's position and lock count are not carried
    // over.
    duplicate->mVoice = std::make_shared<audio::Voice>(original.mVoice->Samples(), original.mVoice->Format());
    duplicate->mVoice->SetRate(original.mVoice->Rate());
    // The copied volume and pan are plain numbers until they are turned into gains on the new
    // voice.
    duplicate->ApplyGains();
    return DS_OK;
}

// --- Buffers ---

DirectSoundBuffer::DirectSoundBuffer(DirectSound& owner, uint32_t flags)
    : mMixer(owner.Mixer()), mOwner(&owner), mFlags(flags)
{
}

// Play may have left the voice with the mixer, which can outlive this buffer, so the voice is
// taken out before the buffer lets go of it.
DirectSoundBuffer::~DirectSoundBuffer()
{
    if (mVoice != nullptr)
        mMixer->Remove(mVoice.get());
}

uint32_t DirectSoundBuffer::Bytes() const
{
    return mVoice != nullptr ? static_cast<uint32_t>(mVoice->Samples()->size()) : 0;
}

Result DirectSoundBuffer::GetFormat(WaveFormat& format) const
{
    format = mFormat;
    return DS_OK;
}

// Changes the recorded format of the primary buffer only; no voice is touched. The level is read
// through mOwner, a plain pointer, so the device must still exist.
Result DirectSoundBuffer::SetFormat(const WaveFormat& format)
{
    if (const Result fault = EnterCall("SetFormat"))
        return fault;
    if (!IsPrimary())
        return DSERR_INVALIDCALL;
    if (mOwner->CooperativeLevel() < DSSCL_PRIORITY)
        return DSERR_PRIOLEVELNEEDED;
    if (format.formatTag != WAVE_FORMAT_PCM)
        return DSERR_BADFORMAT;
    // Stricter than creation: the byte rate must match too, for example 4 * 44100 = 176400 for
    // 16-bit stereo.
    if (!ValidPcm(format) || format.avgBytesPerSec != format.blockAlign * format.samplesPerSec)
        return DSERR_INVALIDPARAM;
    mFormat = format;
    return DS_OK;
}

Result DirectSoundBuffer::Lock(
    uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1, void** part2, uint32_t* bytes2, uint32_t flags)
{
    if (const Result fault = EnterCall("Lock"))
        return fault;
    if (part1 == nullptr || bytes1 == nullptr)
        return DSERR_INVALIDPARAM;
    *part1 = nullptr;
    *bytes1 = 0;
    if (part2 != nullptr)
        *part2 = nullptr;
    if (bytes2 != nullptr)
        *bytes2 = 0;
    // No primary memory is ever handed out; the cooperative level only decides which refusal the
    // caller sees.
    if (IsPrimary())
        return mOwner->CooperativeLevel() < DSSCL_WRITEPRIMARY ? DSERR_PRIOLEVELNEEDED : DSERR_INVALIDCALL;
    const uint32_t size = Bytes();
    std::lock_guard<std::recursive_mutex> hold(mMixer->Lock());
    if ((flags & DSBLOCK_FROMWRITECURSOR) != 0) {
        uint32_t play = 0, write = 0;
        // Takes the mixer's lock again on this thread, which works because that lock is recursive.
        GetCurrentPosition(&play, &write);
        offset = write;
    }
    // Only the length is replaced. With a nonzero offset the whole buffer is still covered, in two
    // parts.
    if ((flags & DSBLOCK_ENTIREBUFFER) != 0)
        bytes = size;
    if (offset >= size || bytes == 0 || bytes > size)
        return DSERR_INVALIDPARAM;
    uint8_t* data = mVoice->Samples()->data();
    // The first part stops at the buffer's end and the rest continues from its start. For size
    // 1000, offset 900 and 300 bytes, the parts are 100 bytes at 900 and 200 bytes at 0. A
    // wrapping range is refused if the caller gave nowhere to put the second part.
    const uint32_t first = std::min(bytes, size - offset);
    if (first < bytes && (part2 == nullptr || bytes2 == nullptr))
        return DSERR_INVALIDPARAM;
    *part1 = data + offset;
    *bytes1 = first;
    if (first < bytes) {
        *part2 = data;
        *bytes2 = bytes - first;
    }
    ++mLocks;
    return DS_OK;
}

// Lock hands out pointers straight into the samples, so there is nothing to copy back: this checks
// the parts and lowers the lock count.
Result DirectSoundBuffer::Unlock(void* part1, uint32_t bytes1, void* part2, uint32_t bytes2)
{
    if (const Result fault = EnterCall("Unlock"))
        return fault;
    if (mLocks == 0 || mVoice == nullptr)
        return DSERR_INVALIDCALL;
    const uint8_t* begin = mVoice->Samples()->data();
    const uint8_t* end = begin + Bytes();
    auto inside = [&](void* part, uint32_t bytes) {
        // A null part is accepted only with length 0, which is what Lock reports for an unused
        // second part.
        if (part == nullptr)
            return bytes == 0;
        const auto* at = static_cast<const uint8_t*>(part);
        // Compares the length with the room left instead of adding it to the pointer, so a huge
        // length cannot wrap past the check.
        return at >= begin && at <= end && bytes <= static_cast<uint32_t>(end - at);
    };
    if (!inside(part1, bytes1) || !inside(part2, bytes2))
        return DSERR_INVALIDPARAM;
    --mLocks;
    return DS_OK;
}

Result DirectSoundBuffer::Play(uint32_t reserved1, uint32_t priority, uint32_t flags)
{
    if (const Result fault = EnterCall("Play"))
        return fault;
    if (reserved1 != 0)
        return DSERR_INVALIDPARAM;
    if (priority != 0)
        return DSERR_INVALIDCALL; // only buffers with deferred location take one
    if (IsPrimary())
        return DS_OK;
    // One lock covers loop, position, playing flag and Add, so no mix can catch the voice half set
    // up.
    std::lock_guard<std::recursive_mutex> hold(mMixer->Lock());
    mVoice->SetLoop((flags & DSBPLAY_LOOPING) != 0);
    // A buffer that ran to its end starts again from the beginning, as a stopped one goes on.
    if (mVoice->PositionFrames() >= mVoice->FrameCount())
        mVoice->SetPositionFrames(0);
    mVoice->SetPlaying(true);
    mMixer->Add(mVoice);
    return DS_OK;
}

// The position is left where it is, so a later Play goes on from there.
Result DirectSoundBuffer::Stop()
{
    if (const Result fault = EnterCall("Stop"))
        return fault;
    if (IsPrimary())
        return DS_OK;
    std::lock_guard<std::recursive_mutex> hold(mMixer->Lock());
    mVoice->SetPlaying(false);
    mMixer->Remove(mVoice.get());
    return DS_OK;
}

Result DirectSoundBuffer::GetStatus(uint32_t& status)
{
    // Set before the fault check, so a failed call reports a buffer that is not playing.
    status = 0;
    if (const Result fault = EnterCall("GetStatus"))
        return fault;
    if (IsPrimary())
        return DS_OK;
    mMixer->Pump(); // headless: what the clock says has been played by now
    std::lock_guard<std::recursive_mutex> hold(mMixer->Lock());
    if (mVoice->Playing())
        status = DSBSTATUS_PLAYING | (mVoice->Looping() ? DSBSTATUS_LOOPING : 0);
    return DS_OK;
}

Result DirectSoundBuffer::GetCurrentPosition(uint32_t* play, uint32_t* write)
{
    if (IsPrimary()) {
        if (play != nullptr)
            *play = 0;
        if (write != nullptr)
            *write = 0;
        return DS_OK;
    }
    mMixer->Pump();
    std::lock_guard<std::recursive_mutex> hold(mMixer->Lock());
    const uint32_t size = Bytes();
    const uint32_t align = static_cast<uint32_t>(mVoice->Format().BlockAlign());
    // Frames become bytes here: frame 99 of 4-byte frames is byte 396.
    uint32_t position = static_cast<uint32_t>(std::min(mVoice->PositionFrames(), mVoice->FrameCount())) * align;
    if (position >= size)
        position = 0; // a finished buffer's cursor is back at the start
    if (play != nullptr)
        *play = position;
    // While playing, the write cursor runs one frame ahead and wraps. In a 400-byte buffer with
    // play at 396, write is 0. When stopped, both cursors are equal.
    if (write != nullptr)
        *write = mVoice->Playing() ? (position + align) % size : position;
    return DS_OK;
}

Result DirectSoundBuffer::SetCurrentPosition(uint32_t position)
{
    if (const Result fault = EnterCall("SetCurrentPosition"))
        return fault;
    if (IsPrimary())
        return DSERR_INVALIDCALL;
    if (position >= Bytes())
        return DSERR_INVALIDPARAM;
    std::lock_guard<std::recursive_mutex> hold(mMixer->Lock());
    // Rounds down to a whole frame: byte 7 with 4-byte frames goes to frame 1, so channels and
    // sample bytes stay aligned.
    mVoice->SetPositionFrames(position / static_cast<uint32_t>(mVoice->Format().BlockAlign()));
    return DS_OK;
}

// Recomputes both gains from the stored volume and pan, so setting one never loses the other.
// Panning weakens the far side only: volume -2000 with pan 2000 gives a hundredth of full gain on
// the left and a tenth on the right. The product of two 16.16 values needs 64 bits before it is
// scaled back. Without a voice there is nothing to apply.
void DirectSoundBuffer::ApplyGains()
{
    if (mVoice == nullptr)
        return;
    const int64_t volume = Attenuation(mVolume);
    const int64_t left = Attenuation(mPan > 0 ? -mPan : 0);
    const int64_t right = Attenuation(mPan < 0 ? mPan : 0);
    std::lock_guard<std::recursive_mutex> hold(mMixer->Lock());
    mVoice->SetGains(static_cast<int32_t>(volume * left / audio::Voice::kUnity),
        static_cast<int32_t>(volume * right / audio::Voice::kUnity));
}

Result DirectSoundBuffer::SetVolume(int32_t volume)
{
    if (const Result fault = EnterCall("SetVolume"))
        return fault;
    if ((mFlags & DSBCAPS_CTRLVOLUME) == 0)
        return DSERR_CONTROLUNAVAIL;
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX)
        return DSERR_INVALIDPARAM;
    mVolume = volume;
    ApplyGains();
    return DS_OK;
}

Result DirectSoundBuffer::GetVolume(int32_t& volume) const
{
    if ((mFlags & DSBCAPS_CTRLVOLUME) == 0)
        return DSERR_CONTROLUNAVAIL;
    volume = mVolume;
    return DS_OK;
}

Result DirectSoundBuffer::SetPan(int32_t pan)
{
    if (const Result fault = EnterCall("SetPan"))
        return fault;
    if ((mFlags & DSBCAPS_CTRLPAN) == 0)
        return DSERR_CONTROLUNAVAIL;
    if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT)
        return DSERR_INVALIDPARAM;
    mPan = pan;
    ApplyGains();
    return DS_OK;
}

Result DirectSoundBuffer::GetPan(int32_t& pan) const
{
    if ((mFlags & DSBCAPS_CTRLPAN) == 0)
        return DSERR_CONTROLUNAVAIL;
    pan = mPan;
    return DS_OK;
}

Result DirectSoundBuffer::SetFrequency(uint32_t frequency)
{
    if (const Result fault = EnterCall("SetFrequency"))
        return fault;
    if ((mFlags & DSBCAPS_CTRLFREQUENCY) == 0 || IsPrimary())
        return DSERR_CONTROLUNAVAIL;
    if (frequency != DSBFREQUENCY_ORIGINAL && (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX))
        return DSERR_INVALIDPARAM;
    // Keeps the value as given, so DSBFREQUENCY_ORIGINAL stays a marker that GetFrequency resolves
    // to the format's rate.
    mFrequency = frequency;
    std::lock_guard<std::recursive_mutex> hold(mMixer->Lock());
    mVoice->SetRate(frequency == DSBFREQUENCY_ORIGINAL ? mFormat.samplesPerSec : frequency);
    return DS_OK;
}

Result DirectSoundBuffer::GetFrequency(uint32_t& frequency) const
{
    if ((mFlags & DSBCAPS_CTRLFREQUENCY) == 0 || IsPrimary())
        return DSERR_CONTROLUNAVAIL;
    frequency = mFrequency == DSBFREQUENCY_ORIGINAL ? mFormat.samplesPerSec : mFrequency;
    return DS_OK;
}

} // namespace platform::ds
