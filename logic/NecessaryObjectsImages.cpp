/*
 * Connects the by-image mode to the shared filling of named objects, with presentations as the
 * names. The list and the wanted number come from the level document or a saved stream, and
 * validating, checking and filling work from them. Filling collects the tasks through a callback
 * while the placements are being made.
 */
#include "logic/NecessaryObjectsImages.h"

#include "library/Factory.h"
#include "library/IStream.h"
#include "library/OStream.h"
#include "library/StreamValues.h"
#include "logic/Game.h"
#include "logic/NamedObjectsFill.h"
#include "logic/NumberedValues.h"
#include "logic/TasksListImages.h"

#include <boost/make_shared.hpp>

namespace tovak::brakken::logic {

namespace {

Factory<NecessaryObjectsImages> g_necessary_objects_images_factory(
    "class tovak::brakken::logic::NecessaryObjectsImages");

} // namespace

void NecessaryObjectsImages::write(io::OStream& stream) const
{
    NecessaryObjects::write(stream);
    stream.put8(0);
    stream.put32(m_image_type);
    io::write_sequence(stream, m_presentation_names);
}

void NecessaryObjectsImages::read(io::IStream& stream)
{
    // Cleared before the first read, so a stream that breaks off leaves no names of an earlier
    // load behind.
    m_presentation_names.clear();
    NecessaryObjects::read(stream);
    uint8_t version = 0;
    if (stream.get8(version) && stream.get32(m_image_type))
        io::read_sequence<std::string>(stream, m_presentation_names, 4);
}

void NecessaryObjectsImages::load(const LevelDocument& document, const std::string& path)
{
    NecessaryObjects::load(document, path);
    // The image type is not taken from the document; it comes from the constructor or the stream.
    const std::vector<std::string> names = numbered_values(document, path + "/@obj");
    m_presentation_names.assign(names.begin(), names.end());
}

bool NecessaryObjectsImages::validate(const ObjsDataManager& objects)
{
    return validate_named(objects, ObjectName::presentation, m_presentation_names);
}

bool NecessaryObjectsImages::can_fill(Game& game, const std::vector<Place>& places)
{
    return can_fill_named(game.objs_data(), ObjectName::presentation, m_presentation_names, m_num, places);
}

AutoMarkingResult NecessaryObjectsImages::fill(Game& game, std::vector<Place> places, float percentage)
{
    auto tasks = boost::make_shared<TasksListImages>();
    tasks->m_output_group = m_output_group;
    std::vector<ObjPlacement> placements = fill_named(game.objs_data(), ObjectName::presentation, m_presentation_names,
        m_num, std::move(places), percentage, [&](const std::string& look, const Place& place) {
            // Runs inside fill_named once for each task, listed names before extras, so the tasks
            // keep that order.
            tasks->m_tasks.push_back(TasksListImages::Task::on_place(look, place));
        });
    return {std::move(placements), tasks};
}

} // namespace tovak::brakken::logic
