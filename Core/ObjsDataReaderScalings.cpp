#include "Core/ObjsDataReader.h"
#include "library/FileStreams.h"
#include "library/FileSystem.h"

namespace tovak::brakken::core {

// A version byte, the count, then each presentation name with its factor. The factors read
// before a failure stay.
void ObjsDataReader::read_scalings()
{
    m_scalings.clear();
    const std::string path = objects_file("scalings.dat");
    if (!path_exists(path.c_str()))
        return;
    io::IFStream stream(path.c_str(), mode_in, io::state_bad | io::state_fail | io::state_object_lost);
    uint8_t version;
    stream.get8(version);
    int32_t count;
    if (!stream.read_count(count, 2 * sizeof(int32_t)))
        return;
    for (int32_t i = 0; i < count; ++i) {
        std::string name;
        float factor;
        if (!stream.read_string(name) || !stream.get32(factor))
            return;
        m_scalings[name] = factor;
    }
}

} // namespace tovak::brakken::core
