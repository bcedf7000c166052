// Ogg Vorbis streams through Tremor's file interface, reading from memory.
#include <tremor/ivorbisfile.h>

#include <algorithm>
#include <cstring>

#include "platform/audio/Decoder.h"

namespace platform::audio {
namespace {

struct MemoryFile {
  FileBytes bytes;
  size_t position = 0;
};

size_t ReadMemory(void* out, size_t size, size_t count, void* source) {
  auto* file = static_cast<MemoryFile*>(source);
  if (size == 0) return 0;
  const size_t left = file->bytes->size() - file->position;
  const size_t items = std::min(count, left / size);
  std::memcpy(out, file->bytes->data() + file->position, items * size);
  file->position += items * size;
  return items;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
  auto* file = static_cast<MemoryFile*>(source);
  const auto size = static_cast<ogg_int64_t>(file->bytes->size());
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(file->position);
  else if (whence == SEEK_END) base = size;
  const ogg_int64_t target = base + offset;
  if (target < 0 || target > size) return -1;
  file->position = static_cast<size_t>(target);
  return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->position); }

class OggDecoder final : public Decoder {
 public:
  explicit OggDecoder(FileBytes bytes) { mFile.bytes = std::move(bytes); }
  ~OggDecoder() override {
    if (mOpen) ov_clear(&mVorbis);
  }

  bool Open(std::string* error) {
    const ov_callbacks callbacks{&ReadMemory, &SeekMemory, nullptr, &TellMemory};
    if (ov_open_callbacks(&mFile, &mVorbis, nullptr, 0, callbacks) < 0) {
      if (error != nullptr) *error = "not an Ogg Vorbis stream";
      return false;
    }
    mOpen = true;
    const vorbis_info* info = ov_info(&mVorbis, -1);
    if (info == nullptr || info->channels < 1 || info->channels > 2 || info->rate <= 0) {
      if (error != nullptr) *error = "unsupported Ogg Vorbis layout";
      return false;
    }
    mChannels = info->channels;
    mRate = static_cast<uint32_t>(info->rate);
    return true;
  }

  int Channels() const override { return mChannels; }
  uint32_t Rate() const override { return mRate; }

  size_t Read(int16_t* out, size_t frames) override {
    const size_t frameBytes = static_cast<size_t>(mChannels) * 2;
    size_t done = 0;
    while (done < frames) {
      int section = 0;
      const long got = ov_read(&mVorbis, reinterpret_cast<char*>(out) + done * frameBytes,
                               static_cast<int>(std::min<size_t>((frames - done) * frameBytes, 1 << 16)), &section);
      if (got <= 0) break;  // the end, or a damaged page: what was decoded stands
      const vorbis_info* info = ov_info(&mVorbis, section);
      if (info == nullptr || info->channels != mChannels) break;  // a chained stream of another layout
      done += static_cast<size_t>(got) / frameBytes;
    }
    return done;
  }

  bool Seek(uint64_t frame) override { return ov_pcm_seek(&mVorbis, static_cast<ogg_int64_t>(frame)) == 0; }

 private:
  MemoryFile mFile;
  OggVorbis_File mVorbis{};
  bool mOpen = false;
  int mChannels = 0;
  uint32_t mRate = 0;
};

}  // namespace

std::unique_ptr<Decoder> OpenOgg(FileBytes bytes, std::string* error) {
  if (bytes == nullptr) return nullptr;
  auto decoder = std::make_unique<OggDecoder>(std::move(bytes));
  if (!decoder->Open(error)) return nullptr;
  return decoder;
}

}  // namespace platform::audio
