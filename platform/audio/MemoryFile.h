#pragma once
// A whole sound file held in memory, read and sought through a decoding library's callbacks,
// and the opening shared by the decoders that stream from one.
#include "platform/audio/Decoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace platform::audio {

struct MemoryFile {
    FileBytes bytes;
    size_t position = 0;

    size_t Left() const { return bytes->size() - position; }

    // Up to `count` bytes into `out`; how many were copied.
    size_t Read(void* out, size_t count)
    {
        const size_t copied = std::min(count, Left());
        std::memcpy(out, bytes->data() + position, copied);
        position += copied;
        return copied;
    }

    // To `offset` from the start, the position or the end (SEEK_SET, SEEK_CUR, SEEK_END): the new
    // position, or -1 (and no move) when that lies outside the file.
    int64_t Seek(int64_t offset, int whence)
    {
        const auto size = static_cast<int64_t>(bytes->size());
        int64_t base = 0;
        if (whence == SEEK_CUR)
            base = static_cast<int64_t>(position);
        else if (whence == SEEK_END)
            base = size;
        const int64_t target = base + offset;
        if (target < 0 || target > size)
            return -1;
        position = static_cast<size_t>(target);
        return target;
    }
};

// A decoder made on the bytes and opened (`Open(error)`); null when there are no bytes or the
// library refuses them.
template <typename StreamDecoder>
std::unique_ptr<Decoder> OpenFromMemory(FileBytes bytes, std::string* error)
{
    if (bytes == nullptr)
        return nullptr;
    auto decoder = std::make_unique<StreamDecoder>(std::move(bytes));
    if (!decoder->Open(error))
        return nullptr;
    return decoder;
}

} // namespace platform::audio
