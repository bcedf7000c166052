#pragma once
// The handle on the objects catalogue: objects, presentations and shadows by name. Copies of a
// handle share one catalogue; the objects data reader fills it and the logic looks things up.
#include "logic/LightKeys.h"
#include "logic/ObjData.h"
#include "logic/PresentationData.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <map>
#include <string>
#include <vector>

namespace tovak::brakken::logic {

class ObjsDataManager {
public:
    struct Data {
        std::map<std::string, boost::shared_ptr<ObjData>> objects;
        std::map<std::string, boost::shared_ptr<PresentationData>> presentations;
        std::map<std::string, boost::shared_ptr<ShadowData>> shadows;
        // Whether a presentation has a picture of that representation; bound by the reader while
        // it lives.
        boost::function<bool(const char*, PresentationData::Representation)> has_representation;
        // The catalogue's lamp and its key (see light_keys).
        LightKeys light_keys;
    };

    // A new, empty catalogue.
    ObjsDataManager();
    explicit ObjsDataManager(boost::shared_ptr<Data> data);

    // The getters give an empty pointer for a name that is not there.
    bool obj_data_exist(const std::string& name) const;
    boost::shared_ptr<ObjData> obj_data(const std::string& name) const;
    bool presentation_exist(const std::string& name) const;
    boost::shared_ptr<PresentationData> presentation(const std::string& name) const;
    bool shadow_exist(const std::string& name) const;
    boost::shared_ptr<ShadowData> shadow(const std::string& name) const;
    // False when no reader answers.
    bool has_representation(const std::string& name, PresentationData::Representation representation) const;

    // Selections, each in name order (byte order). The flags ask for objects that the auto-marking
    // may place at random and for objects that are not items.
    std::vector<boost::shared_ptr<ObjData>> objs_with_keys(
        const KeysHolder& keys, bool require_randomable, bool require_not_item) const;
    // An object whose presentation is not catalogued has no title and no presentation here.
    std::vector<boost::shared_ptr<ObjData>> objs_with_title(
        const std::string& title, bool require_randomable, bool require_not_item) const;
    std::vector<boost::shared_ptr<ObjData>> objs_with_presentation(
        const std::string& name, bool require_randomable, bool require_not_item) const;
    std::vector<boost::shared_ptr<ObjData>> objs_of_group(const std::string& group) const;
    std::vector<boost::shared_ptr<ObjData>> objs_of_kind(int kind) const;
    // The groups of all objects, sorted, each once.
    std::vector<std::string> group_names() const;
    std::vector<std::string> shadow_names() const;

    Data& data() const { return *m_data; }
    const boost::shared_ptr<Data>& shared_data() const { return m_data; }

private:
    boost::shared_ptr<Data> m_data;
};

} // namespace tovak::brakken::logic
