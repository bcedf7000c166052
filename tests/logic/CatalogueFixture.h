/*
 * Builds catalogue records straight into an ObjsDataManager, so lookups can be tested without data
 * files. Looks are added in a chain, since presentation returns the builder, while still and
 * compound return the new record so that a test can set more on it. Names of looks are not
 * checked, so a record can point at a look that is absent.
 */
#pragma once
// A handful of catalogue records built in code, and a capture of the log lines written meanwhile.
#include "logic/CompoundObjData.h"
#include "logic/ObjsDataManager.h"
#include "logic/StaticObjData.h"
#include "platform/DebugOutput.h"

#include <boost/make_shared.hpp>
#include <initializer_list>
#include <string>

namespace logictest {

using namespace tovak::brakken::logic;

class Catalogue {
public:
    // A look with a title and keys.
    Catalogue& presentation(const std::string& name, const std::string& title = {},
        std::initializer_list<const char*> keys = {}, const std::string& turn_on_key = {})
    {
        auto look = boost::make_shared<PresentationData>();
        look->m_file_name = name;
        look->m_title_key = title;
        for (const char* key : keys)
            look->m_keys.add(key);
        // Only a look given a turn-on key gets a light source here.
        if (!turn_on_key.empty()) {
            look->m_light_source = boost::make_shared<PresentationData::LightSource>();
            look->m_light_source->m_turn_on_obj_key = turn_on_key;
        }
        m_objects.data().presentations[name] = look;
        return *this;
    }
    StaticObjData& still(const std::string& name, const std::string& look, const std::string& group = "Others")
    {
        auto object = boost::make_shared<StaticObjData>();
        object->set(name, look);
        object->m_group = group;
        // A repeated name replaces the earlier record, so a reference returned for that one must
        // not be used afterwards.
        m_objects.data().objects[name] = object;
        return *object;
    }
    CompoundObjData& compound(
        const std::string& name, const std::string& look, std::initializer_list<CompoundPart> parts)
    {
        auto object = boost::make_shared<CompoundObjData>();
        object->m_name = name;
        object->m_presentation_name = look;
        object->m_parts = parts;
        m_objects.data().objects[name] = object;
        return *object;
    }

    ObjsDataManager m_objects;
};

// Everything written to the debug output while it lives.
class LogCapture {
public:
    LogCapture()
    {
        // The lambda captures nothing and reaches the string through the pointer, so the object
        // must stay at one address while it lives.
        platform::SetDebugSink(
            [](std::string_view text, void* out) { *static_cast<std::string*>(out) += text; }, &m_text);
    }
    // Clears the sink instead of putting an earlier one back, so captures cannot be nested.
    ~LogCapture() { platform::SetDebugSink(nullptr, nullptr); }
    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

} // namespace logictest
