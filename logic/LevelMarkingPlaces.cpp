// The placement file: the places the level editor marked and the draw levels it gave the level
// file's objects, with the levels the level file had then.
#include "library/FileStreams.h"
#include "library/IStream.h"
#include "library/OStream.h"
#include "logic/LevelLoadError.h"
#include "logic/LevelMarking.h"

#include <algorithm>

namespace tovak::brakken::logic {

namespace {

// The version write_places stores. read_places also accepts 0, which has two extra lists ahead of
// the places, and 1, which ends after the places; only from 2 on do the two level lists follow.
constexpr uint8_t kPlacesVersion = 2;
// A place without presentations: version, carrier, count, name, shadow, offset, keys.
constexpr size_t kMinimumPlaceSize = 1 + 4 + 4 + 4 + 4 + 8 + 5;
constexpr const char* kReadPlaces = "tovak::brakken::logic::LevelMarking::read_places";

void write_levels(io::OStream& stream, const std::vector<int32_t>& levels)
{
    stream.put32(static_cast<int32_t>(levels.size()));
    for (int32_t level : levels)
        stream.put32(level);
}

// The element size of 4 matches the 32-bit values of write_levels. A failed read ends the list
// early, so the caller has to test the stream before using it.
std::vector<int32_t> read_levels(io::IStream& stream)
{
    std::vector<int32_t> levels;
    int32_t count = 0;
    if (!stream.read_count(count, 4))
        return levels;
    for (int32_t i = 0; i < count; ++i) {
        int32_t level = 0;
        if (!stream.get32(level))
            break;
        levels.push_back(level);
    }
    return levels;
}

// Legacy lists of raw records, read and dropped.
void skip_records(io::IStream& stream, size_t record_size)
{
    int32_t count = 0;
    if (!stream.read_count(count, record_size))
        return;
    std::vector<char> record(record_size);
    for (int32_t i = 0; i < count; ++i) {
        if (!stream.read(record.data(), record_size))
            return;
    }
}

} // namespace

// The order of the parts must match read_places. The first level list is the raw one from the
// level file, the second the levels in force now.
void LevelMarking::write_places() const
{
    const std::string path = places_file_path();
    io::OFStream stream(path.c_str());
    stream.put8(kPlacesVersion);
    stream.put32(static_cast<int32_t>(m_places.size()));
    for (const Place& place : m_places)
        place.write(stream);
    write_levels(stream, m_xml_levels);
    write_levels(stream, collect_levels());
    stream.close();
}

// Expects the stream header to be consumed, and m_xml_levels and the ranks to be set, as load does
// before the call.
void LevelMarking::read_places(io::IStream& stream)
{
    uint8_t version = 0;
    if (!stream.get8(version))
        return;
    // These lists stand before the places and must be consumed, or the place count would be read
    // from the wrong position.
    if (version == 0) {
        skip_records(stream, 16);
        skip_records(stream, 8);
    }
    m_places.clear();
    int32_t count = 0;
    if (!stream.read_count(count, kMinimumPlaceSize))
        return;
    for (int32_t i = 0; i < count && stream.good(); ++i) {
        Place place;
        if (!place.read(stream))
            return;
        m_places.push_back(std::move(place));
    }
    if (version < 2)
        return;
    const std::vector<int32_t> stored_xml = read_levels(stream);
    const std::vector<int32_t> edited = read_levels(stream);
    if (!stream.good())
        return;
    // An unchanged level file means the edited levels still belong to the same states, so they
    // replace the ranks.
    if (stored_xml == m_xml_levels) {
        if (!apply_levels(edited)) {
            throw_level_error(kReadPlaces,
                "The placement file holds " + std::to_string(edited.size()) + " edited levels for "
                    + std::to_string(m_xml_levels.size()) + " object states",
                places_file_path());
        }
        return;
    }
    // The level file changed since the editor wrote its levels: keep its ranks, below every place.
    int32_t highest_object = -2000000000;
    for (int32_t level : collect_levels())
        highest_object = std::max(highest_object, level);
    // The two start values lie far apart, so a level without object states or without places
    // normally returns below with its levels unchanged.
    int32_t lowest_place = 2000000000;
    for (const Place& place : m_places) {
        for (const Presentation& presentation : place.m_presentations)
            lowest_place = std::min(lowest_place, presentation.m_level);
    }
    if (highest_object < lowest_place)
        return;
    // Ranks 0, 1, 2 and a lowest place at 1 give 2 - 1 + 1 = 2; the ranks become -2, -1, 0, all
    // below 1 and in their old order.
    const int32_t lower = highest_object - lowest_place + 1;
    std::vector<int32_t> levels = collect_levels();
    for (int32_t& level : levels)
        level -= lower;
    apply_levels(levels);
}

} // namespace tovak::brakken::logic
