// The demo being recorded, written at a crash with its closing record. It runs inside the fault
// handler: the bytes go straight to the file and the closing record is put together in a fixed
// buffer, never in the growing demo buffer.
#include "engine/app/AppBase.h"
#include "engine/app/CrashHandler.h"
#include "engine/app/DemoFileFormat.h"
#include "platform/crash/SafeIo.h"

namespace Engine {

namespace {

constexpr uint32_t kCrashCode = 31;

class LittleEndianOut {
public:
    explicit LittleEndianOut(platform::crash::SafeFileWriter& file) : mFile(file) { }
    void UInt32(uint32_t value)
    {
        uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
        mFile.Write(bytes, 4);
    }
    void UInt16(uint16_t value)
    {
        uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
        mFile.Write(bytes, 2);
    }
    void Bytes(const void* data, size_t length) { mFile.Write(data, length); }

private:
    platform::crash::SafeFileWriter& mFile;
};

// Bits least significant first, as the demo buffer stores them, flushed to the file in blocks.
class BitOut {
public:
    BitOut(platform::crash::SafeFileWriter& file, uint8_t partial, int partialBits) : mFile(file), mBitPos(partialBits)
    {
        mBytes[0] = partial;
    }
    void Bits(uint32_t value, int count)
    {
        for (int i = 0; i < count; ++i) {
            if (static_cast<size_t>(mBitPos / 8) >= sizeof(mBytes)) {
                mFile.Write(mBytes, sizeof(mBytes));
                mBitPos = 0;
            }
            const size_t byte = static_cast<size_t>(mBitPos / 8);
            if (mBitPos % 8 == 0)
                mBytes[byte] = 0;
            if ((value >> i) & 1)
                mBytes[byte] |= static_cast<uint8_t>(1 << (mBitPos % 8));
            ++mBitPos;
        }
    }
    void Flush() { mFile.Write(mBytes, static_cast<size_t>((mBitPos + 7) / 8)); }

private:
    platform::crash::SafeFileWriter& mFile;
    int mBitPos;
    uint8_t mBytes[512] = {};
};

} // namespace

bool WriteCrashDemo(AppBase& app, const char* path)
{
    platform::crash::SafeFileWriter file;
    if (!file.Open(path))
        return false;
    LittleEndianOut out(file);
    out.UInt32(kDemoSignature);
    out.UInt32(kDemoVersion);
    out.UInt32(static_cast<uint32_t>(app.mRandomSeed));
    out.UInt16(static_cast<uint16_t>(app.mProductVersion.size()));
    out.Bytes(app.mProductVersion.data(), app.mProductVersion.size());
    // The markers block: its length first, then a count and each name and update count.
    uint32_t blockLength = 4;
    uint32_t count = 0;
    for (const auto& marker : app.mDemoMarkers) {
        blockLength += 2 + static_cast<uint32_t>(marker.first.size()) + 4;
        ++count;
    }
    out.UInt32(blockLength);
    out.UInt32(count);
    for (const auto& marker : app.mDemoMarkers) {
        out.UInt16(static_cast<uint16_t>(marker.first.size()));
        out.Bytes(marker.first.data(), marker.first.size());
        out.UInt32(static_cast<uint32_t>(marker.second));
    }
    out.UInt32(static_cast<uint32_t>(app.mUpdateCount));

    // The recorded bits, then the closing record: the pending update delta (with fillers), the
    // long form and the crash code.
    const int bits = app.mDemoBuffer.BitCount();
    const uint8_t* data = app.mDemoBuffer.Data();
    const size_t wholeBytes = static_cast<size_t>(bits / 8);
    if (wholeBytes > 0)
        out.Bytes(data, wholeBytes);
    BitOut tail(file, bits % 8 != 0 ? data[wholeBytes] : 0, bits % 8);
    int32_t gap = app.mUpdateCount - app.mDemoNextUpdate;
    while (gap > 15) {
        tail.Bits(15, 4);
        tail.Bits(0, 1);
        tail.Bits(kCrashCode, 5);
        gap -= 15;
    }
    tail.Bits(static_cast<uint32_t>(gap < 0 ? 0 : gap), 4);
    tail.Bits(0, 1);
    tail.Bits(kCrashCode, 5);
    tail.Flush();
    return file.Commit();
}

} // namespace Engine
