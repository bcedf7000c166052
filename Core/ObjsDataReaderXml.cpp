/*
 * Fills the object catalogue in m_objects from the XML files of static, animated and compound
 * objects and of shadows, in the order set by reload. The object lists are walked through
 * read_list, with read_obj finding or making the object and read_presentation entering its
 * pictures in one map shared by the kinds. Entries are found by name and refilled in place, so a
 * repeated reading updates objects that are already in use. Dynamic objects are not part of
 * reload: read_dynamic_obj enters one, and read_obj_presentation then adds its presentations one
 * at a time.
 */
#include "Core/ObjsDataReader.h"
#include "Core/ObjsSettings.h"
#include "Core/PointHelpers.h"
#include "library/ThrowPoint.h"
#include "library/ui/XmlFile.h"
#include "logic/AnimatedObjData.h"
#include "logic/CompoundObjData.h"
#include "logic/DynamicObjData.h"
#include "logic/StaticObjData.h"

#include <boost/make_shared.hpp>

namespace tovak::brakken::core {

namespace {

// The text is parsed into whole numbers and only then widened: "10; 20" becomes (10.0, 20.0).
math::Vector2<float> point_of(const ui::XmlFile& document, const std::string& key)
{
    const math::Point2<int> point = str_to_point(document.get_string(key));
    return {static_cast<float>(point.x), static_cast<float>(point.y)};
}

// Loads a required catalogue file; one that cannot be read, also one broken part-way, raises.
void load_required(ui::XmlFile& document, const std::string& path, const char* function)
{
    if (!document.load(path.c_str()))
        throw_runtime_error(__FILE__, __LINE__, function, "Cannot open" + path);
}

// "true" and "false" count as 1 and 0 seconds; anything else is a number of seconds.
float seconds_of(const ui::XmlFile& document, const std::string& key)
{
    const std::string text = document.get_string(key);
    if (text == "true")
        return 1.0f;
    if (text == "false")
        return 0.0f;
    return document.get_float(key.c_str(), 0.0f);
}

std::string element(const char* name, int index) { return name + std::to_string(index); }

// Loads a required list file, then reads its elements "obj0", "obj1", ... up to the first without
// the key `required` below it, or until `read` (document, element path) answers false.
template <class Read>
void read_list(const std::string& file, const char* function, const char* required, Read read)
{
    ui::XmlFile document;
    load_required(document, file, function);
    for (int i = 0;; ++i) {
        const std::string path = element("obj", i);
        // The key is tested before read runs, so read can count on it being there. A gap in the
        // numbering ends the list: with obj0, obj1 and obj3, the last one is not reached.
        if (!document.value_exist(path + required) || !read(document, path))
            break;
    }
}

} // namespace

// The object is found before its common fields are filled, so a clash of kinds raises while the
// catalogued object is still unchanged. The file name serves only the text of that error.
template <class Kind>
boost::shared_ptr<Kind> ObjsDataReader::read_obj(
    ui::XmlFile& document, const std::string& path, const std::string& file)
{
    const boost::shared_ptr<Kind> object = find_or_create<Kind>(document.get_string(path + "/name/@value"), file);
    read_obj_common(document, path, *object);
    return object;
}

// Gives the catalogued object of this name when it is of the wanted kind, and makes one when the
// name is new. A name belongs to a single kind across the whole catalogue: one read from
// Static.xml and met again in Animated.xml raises instead of replacing the first object.
template <class Kind>
boost::shared_ptr<Kind> ObjsDataReader::find_or_create(const std::string& name, const std::string& file)
{
    // A reference into the map: operator[] adds an empty pointer for a new name, and the
    // assignment below fills that same slot.
    boost::shared_ptr<logic::ObjData>& entry = m_objects.data().objects[name];
    if (!entry) {
        auto made = boost::make_shared<Kind>();
        entry = made;
        return made;
    }
    boost::shared_ptr<Kind> same = boost::dynamic_pointer_cast<Kind>(entry);
    if (!same) {
        throw_runtime_error(__FILE__, __LINE__, "tovak::brakken::core::ObjsDataReader::find_or_create",
            "The object " + name + " of " + file + " is already catalogued as a " + logic::kind_name(entry->m_kind)
                + " object");
    }
    return same;
}

// The order matters. The scalings come first because read_presentation applies them to the
// junction points, and the masks come last because they attach to objects and images of the lists
// read before. The catalogue is not emptied beforehand, and a failure part-way passes on to the
// caller with everything read up to then still entered.
void ObjsDataReader::reload(bool with_masks)
{
    m_contour_images.clear();
    read_scalings();
    read_static_objs();
    read_animated_objs();
    read_compound_objs();
    read_shadows();
    if (with_masks)
        read_masks();
}

// These fields are set at each reading, with a default where an optional attribute is missing, so
// no group or flag of an earlier reading stays behind. An object without a group lands in
// "Others".
void ObjsDataReader::read_obj_common(ui::XmlFile& document, const std::string& path, logic::ObjData& object)
{
    object.m_name = document.get_string(path + "/name/@value");
    object.m_group = document.get_string_or((path + "/group/@value").c_str(), "Others");
    object.m_item = document.get_bool((path + "/item/@value").c_str(), false);
    object.m_randomable = document.get_bool((path + "/randomable/@value").c_str(), false);
}

// Answers the name of the object, or an empty string where the element has no name, on which
// read_static_objs ends its list. With an empty file argument the element's path takes its place
// in the error text of a clash of kinds.
std::string ObjsDataReader::read_static_obj(ui::XmlFile& document, const std::string& path, const std::string& file)
{
    const std::string name_key = path + "/name/@value";
    if (!document.value_exist(name_key))
        return {};
    auto object = read_obj<logic::StaticObjData>(document, path, file.empty() ? path : file);
    object->m_presentation_name = document.get_string(path + "/presentation/@file_name");
    read_presentation(document, path + "/presentation");
    return object->m_name;
}

// Enters the object and its sound but no pictures: those come through read_obj_presentation, which
// needs the object to be catalogued already. The answer is empty where the element has no name.
std::string ObjsDataReader::read_dynamic_obj(ui::XmlFile& document, const std::string& path, const std::string& file)
{
    const std::string name_key = path + "/name/@value";
    if (!document.value_exist(name_key))
        return {};
    auto object = read_obj<logic::DynamicObjData>(document, path, file.empty() ? path : file);
    object->m_change_state_sound = document.get_string(path + "/@change_state_sound");
    return object->m_name;
}

// Needs an earlier read_dynamic_obj for the name, and raises before the presentation is entered
// when the object is unknown or of another kind. Each call appends one file name, a repeated one
// included, so the order of the calls is the order of m_presentations.
std::string ObjsDataReader::read_obj_presentation(
    const std::string& name, ui::XmlFile& document, const std::string& path)
{
    auto object = boost::dynamic_pointer_cast<logic::DynamicObjData>(m_objects.obj_data(name));
    if (!object) {
        throw_runtime_error(__FILE__, __LINE__, "tovak::brakken::core::ObjsDataReader::read_obj_presentation",
            "The object " + name + " is no dynamic object of the catalogue; its presentation at " + path
                + " is not read");
    }
    const std::string presentation = read_presentation(document, path)->m_file_name;
    object->m_presentations.push_back(presentation);
    return presentation;
}

// The file name is the key of the presentation, so several objects that name the same file share
// one entry, and the values of the last reading hold for all of them. The title, the two take
// flags and the junction point are set at each reading; the attributes tested with value_exist
// change only where they are present.
boost::shared_ptr<logic::PresentationData> ObjsDataReader::read_presentation(
    ui::XmlFile& document, const std::string& path)
{
    const std::string name = document.get_string(path + "/@file_name");
    boost::shared_ptr<logic::PresentationData>& entry = m_objects.data().presentations[name];
    if (!entry)
        entry = boost::make_shared<logic::PresentationData>();
    logic::PresentationData& p = *entry;
    auto key = [&](const char* attribute) { return path + "/@" + attribute; };

    p.m_file_name = name;
    p.m_title_key = document.get_string(key("title_key"));
    p.m_takeable = document.get_bool(key("takeable").c_str(), true);
    p.m_take_by_box = document.get_bool(key("take_by_box").c_str(), false);
    p.m_junction_point = point_of(document, key("junction_point"));
    // The catalogue holds the point for the unscaled picture: "10; 20" with a factor of 0.5 is
    // stored as (5, 10). The point was set afresh just above, so repeated readings do not multiply
    // the factor.
    if (auto scaling = m_scalings.find(name); scaling != m_scalings.end())
        p.m_junction_point *= scaling->second;
    // Without the attribute the value stays as it was, which is the default of a new entry or what
    // an earlier element with the same file name gave.
    if (document.value_exist(key("num_rows")))
        p.m_rows = document.get_uint(key("num_rows").c_str(), 1);
    if (document.value_exist(key("additive")))
        p.m_additive = document.get_bool(key("additive").c_str(), false);
    if (document.value_exist(key("play_time")))
        p.m_play_time = seconds_of(document, key("play_time"));

    const std::string light = path + "/light_source/@";
    const std::string fire_presentation = light + "fire_presentation", fire_point = light + "fire_point",
                      lighting_image = light + "lighting_image", turn_on = light + "turn_on_obj_key",
                      turn_off = light + "turn_off_available";
    bool lamp = false;
    // One of the five attributes is enough to make a light source; the missing ones are then read
    // as absent, for example turn_off_available as false. With none of them the presentation keeps
    // the light source it had, which is none for a new entry.
    for (const std::string* attribute : {&fire_presentation, &fire_point, &lighting_image, &turn_on, &turn_off})
        lamp = lamp || document.value_exist(*attribute);
    if (lamp) {
        auto source = boost::make_shared<logic::PresentationData::LightSource>();
        source->m_fire_presentation = document.get_string(fire_presentation);
        source->m_fire_point = point_of(document, fire_point);
        source->m_lighting_image = document.get_string(lighting_image);
        source->m_turn_on_obj_key = document.get_string(turn_on);
        source->m_turn_off_available = document.get_bool(turn_off.c_str(), false);
        p.m_light_source = source;
    }
    if (document.value_exist(key("lighting_center")))
        p.m_lighting_center = point_of(document, key("lighting_center"));

    // The entry may come from an earlier reading, so its keys go first; otherwise the new ones
    // would be added to the old.
    p.m_keys.clear();
    for (int n = 0;; ++n) {
        const std::string key_n = path + "/@" + element("key", n);
        if (!document.value_exist(key_n))
            break;
        p.m_keys.add(document.get_string(key_n));
    }
    return entry;
}

void ObjsDataReader::read_static_objs()
{
    const std::string file = objects_file("Static.xml");
    // The list also ends after an object whose name is empty.
    read_list(file, "tovak::brakken::core::ObjsDataReader::read_static_objs", "/name/@value",
        [&](ui::XmlFile& document, const std::string& path) { return !read_static_obj(document, path, file).empty(); });
}

void ObjsDataReader::read_animated_objs()
{
    const std::string file = objects_file("Animated.xml");
    read_list(file, "tovak::brakken::core::ObjsDataReader::read_animated_objs", "/name/@value",
        [&](ui::XmlFile& document, const std::string& path) {
            auto object = read_obj<logic::AnimatedObjData>(document, path, file);
            // The object reads its own states first, because the loop below goes by its
            // state_count.
            object->read(document, path);
            for (size_t k = 0; k < object->state_count(); ++k) {
                const std::string state = path + "/AnimatedObj/state" + std::to_string(k);
                read_presentation(document, state + "/presentation");
                // The animation of a state is optional, while its presentation is read without a
                // test.
                if (document.value_exist(state + "/animation/@file_name"))
                    read_presentation(document, state + "/animation");
            }
            return true;
        });
}

void ObjsDataReader::read_compound_objs()
{
    const std::string file = objects_file("Compound.xml");
    read_list(file, "tovak::brakken::core::ObjsDataReader::read_compound_objs", "/name/@value",
        [&](ui::XmlFile& document, const std::string& path) {
            auto object = read_obj<logic::CompoundObjData>(document, path, file);
            object->m_presentation_name = document.get_string(path + "/CompoundObj/presentation/@file_name");
            read_presentation(document, path + "/CompoundObj/presentation");
            // The object is reused at a repeated reading, so without this an object of three parts
            // would have six after a second reload.
            object->m_parts.clear();
            for (int k = 0;; ++k) {
                const std::string state = path + "/CompoundObj/" + element("state", k);
                const std::string item = state + "/@item_obj_name", shown = state + "/presentation/@file_name";
                // A part needs both the item's object name and its picture; the first state that
                // lacks either one ends the list, even if later states are complete.
                if (!document.value_exist(item) || !document.value_exist(shown))
                    break;
                object->m_parts.push_back({document.get_string(item), document.get_string(shown)});
                read_presentation(document, state + "/presentation");
            }
            return true;
        });
}

// Shadows have a map of their own, so a shadow and a presentation can have the same file name
// without sharing an entry. The reader always answers true, so the list ends only at the first
// element without a file_name.
void ObjsDataReader::read_shadows()
{
    read_list(objects_image_file("shadows/shadows.xml"), "tovak::brakken::core::ObjsDataReader::read_shadows",
        "/@file_name", [&](ui::XmlFile& document, const std::string& path) {
            const std::string name = document.get_string(path + "/@file_name");
            boost::shared_ptr<logic::ShadowData>& entry = m_objects.data().shadows[name];
            if (!entry)
                entry = boost::make_shared<logic::ShadowData>();
            entry->m_file_name = name;
            entry->m_junction_point = point_of(document, path + "/@junction_point");
            if (document.value_exist(path + "/@num_rows"))
                entry->m_rows = document.get_uint((path + "/@num_rows").c_str(), 1);
            return true;
        });
}

} // namespace tovak::brakken::core
