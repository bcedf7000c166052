/*
 * Answers lookups by name from maps held behind one shared pointer, so what is added through one
 * copy of a handle is found through the others.
 */
#include "logic/ObjsDataManager.h"

#include <boost/make_shared.hpp>

namespace tovak::brakken::logic {

namespace {

// Uses find rather than the index operator, so asking for a missing name adds no entry. The
// value-initialised result is an empty pointer for the catalogue's maps.
template <class Map>
typename Map::mapped_type find_in(const Map& map, const std::string& name)
{
    auto found = map.find(name);
    return found == map.end() ? typename Map::mapped_type() : found->second;
}

} // namespace

ObjsDataManager::ObjsDataManager() : m_data(boost::make_shared<Data>()) { }

// Joins the given catalogue instead of copying it. The pointer must not be empty, since the
// lookups dereference it untested.
ObjsDataManager::ObjsDataManager(boost::shared_ptr<Data> data) : m_data(std::move(data)) { }

bool ObjsDataManager::obj_data_exist(const std::string& name) const { return m_data->objects.count(name) != 0; }

boost::shared_ptr<ObjData> ObjsDataManager::obj_data(const std::string& name) const
{
    return find_in(m_data->objects, name);
}

bool ObjsDataManager::presentation_exist(const std::string& name) const
{
    return m_data->presentations.count(name) != 0;
}

boost::shared_ptr<PresentationData> ObjsDataManager::presentation(const std::string& name) const
{
    return find_in(m_data->presentations, name);
}

bool ObjsDataManager::shadow_exist(const std::string& name) const { return m_data->shadows.count(name) != 0; }

boost::shared_ptr<ShadowData> ObjsDataManager::shadow(const std::string& name) const
{
    return find_in(m_data->shadows, name);
}

bool ObjsDataManager::has_representation(const std::string& name, PresentationData::Representation representation) const
{
    // An unbound boost::function tests false and would throw if called, so the test has to come
    // first.
    return m_data->has_representation && m_data->has_representation(name.c_str(), representation);
}

} // namespace tovak::brakken::logic
