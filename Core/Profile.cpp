/*
 * Stores and restores one player as a name and a keyed set of property objects. Writing and
 * reading must keep the same order: a 32-bit version word, the name, a count, then a key and a
 * shared object for each property. Reading fills the profile in place and stops at the first
 * failure, keeping the properties read up to then.
 */
#include "Core/Profile.h"

#include "library/IStream.h"
#include "library/OStream.h"
#include "library/RefsIo.h"

namespace tovak::brakken::core {
namespace {

tovak::Factory<Profile> g_profile_factory("class tovak::brakken::core::Profile");

} // namespace

ProfileProperty::~ProfileProperty() = default;

Profile::~Profile() = default;

void Profile::write(io::OStream& stream) const
{
    stream.put32(0u);
    stream.write_string(m_name);
    stream.put32(static_cast<uint32_t>(m_properties.size()));
    for (const auto& [key, property] : m_properties) {
        if (!stream.good())
            break;
        stream.write_string(key);
        io::write_shared(stream, property);
    }
}

void Profile::read(io::IStream& stream)
{
    int32_t version;
    stream.get32(version);
    std::string name;
    // The old name stays when the string cannot be read, whereas the old properties are cleared in
    // either case.
    if (stream.read_string(name))
        m_name = name;
    m_properties.clear();
    int32_t count;
    if (!stream.read_count(count, 1))
        return;
    for (int32_t i = 0; i < count; ++i) {
        std::string key;
        if (!stream.read_string(key))
            return;
        boost::shared_ptr<ProfileProperty> property;
        io::read_shared(stream, property);
        if (!stream.good())
            return;
        // A key read twice keeps the later object; the earlier one lives as long as the stream,
        // which still knows it.
        boost::shared_ptr<ProfileProperty>& slot = m_properties[key];
        if (slot)
            stream.keep_alive_set().insert(slot);
        slot = property;
    }
}

} // namespace tovak::brakken::core
