/*
 * Runs the play mode in which a level asks for objects by title. The titles come from a level
 * document through load or from a saved stream through read; validate, can_fill and fill then pass
 * them, with ObjectName::title, to helpers that work for named objects in general. The result of
 * fill pairs the placements with the task list built alongside them.
 */
#include "logic/NecessaryObjectsTitles.h"

#include "library/Factory.h"
#include "library/IStream.h"
#include "library/Logger.h"
#include "library/OStream.h"
#include "library/StreamValues.h"
#include "logic/FillCheck.h"
#include "logic/Game.h"
#include "logic/LevelDocument.h"
#include "logic/NamedObjectsFill.h"
#include "logic/NumberedValues.h"
#include "logic/Selection.h"
#include "logic/TasksListTitles.h"

#include <algorithm>
#include <boost/make_shared.hpp>

namespace tovak::brakken::logic {

namespace {

tovak::Factory<NecessaryObjectsTitles> g_necessary_objects_titles_factory(
    "class tovak::brakken::logic::NecessaryObjectsTitles");

} // namespace

void NecessaryObjectsTitles::write(io::OStream& stream) const
{
    NecessaryObjects::write(stream);
    stream.put8(0);
    io::write_sequence(stream, m_titles);
}

void NecessaryObjectsTitles::read(io::IStream& stream)
{
    // Cleared before anything is read, so a stream that ends before the version byte leaves an
    // empty list, not the titles held earlier.
    m_titles.clear();
    NecessaryObjects::read(stream);
    uint8_t version = 0;
    if (stream.get8(version))
        io::read_sequence<std::string>(stream, m_titles, 4);
}

void NecessaryObjectsTitles::load(const LevelDocument& document, const std::string& path)
{
    NecessaryObjects::load(document, path);
    const std::vector<std::string> titles = numbered_values(document, path + "/@obj");
    m_titles.assign(titles.begin(), titles.end());
}

bool NecessaryObjectsTitles::validate(const ObjsDataManager& objects)
{
    return validate_named(objects, ObjectName::title, m_titles);
}

bool NecessaryObjectsTitles::can_fill(Game& game, const std::vector<Place>& places)
{
    return can_fill_named(game.objs_data(), ObjectName::title, m_titles, m_num, places);
}

AutoMarkingResult NecessaryObjectsTitles::fill(Game& game, std::vector<Place> places, float percentage)
{
    // The callback below appends each title fill_named reports to this list, so the list is
    // complete only once that call has returned.
    auto tasks = boost::make_shared<TasksListTitles>();
    tasks->m_output_group = m_output_group;
    std::vector<ObjPlacement> placements
        = fill_named(game.objs_data(), ObjectName::title, m_titles, m_num, std::move(places), percentage,
            [&](const std::string& title, const Place&) { tasks->m_titles.push_back(title); });
    return {std::move(placements), tasks};
}

} // namespace tovak::brakken::logic
