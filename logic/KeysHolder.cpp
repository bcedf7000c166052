/*
 * Compares and streams a set of names; the set's own order makes equal holders write the same
 * bytes.
 */
#include "logic/KeysHolder.h"

#include "library/IStream.h"
#include "library/Logger.h"
#include "library/OStream.h"

#include <ostream>

namespace tovak::brakken::logic {

namespace {
Logger g_log("Logic.KeysHolder", Logger::info);
}

bool KeysHolder::contains_all(const KeysHolder& other) const
{
    for (const std::string& key : other.m_keys) {
        if (!contains(key))
            return false;
    }
    return true;
}

void KeysHolder::write(io::OStream& stream) const
{
    stream.put8(0);
    stream.put32(static_cast<uint32_t>(m_keys.size()));
    for (const std::string& key : m_keys) {
        // The count is already out, so a sequence broken off here is incomplete.
        if (!stream.good())
            break;
        stream.write_string(key);
    }
}

void KeysHolder::read(io::IStream& stream)
{
    uint8_t version;
    // The result is not looked at: the old keys are cleared even when this read fails.
    stream.get8(version);
    m_keys.clear();
    int32_t count;
    if (!stream.read_count(count, sizeof(int32_t)))
        return;
    for (int32_t i = 0; i < count; ++i) {
        std::string key;
        if (!stream.read_string(key))
            return;
        // A key repeated in the stream merges, so fewer keys than the count may result.
        m_keys.insert(std::move(key));
    }
}

void KeysHolder::dump() const
{
    g_log << "Dumping keys..." << std::endl;
    for (const std::string& key : m_keys)
        g_log << key << std::endl;
}

} // namespace tovak::brakken::logic
