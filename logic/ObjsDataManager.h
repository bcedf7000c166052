#pragma once
// The handle on the objects catalogue: objects, presentations and shadows by name. Copies of a
// handle share one catalogue; the objects data reader fills it and the logic looks things up.
#include "logic/ObjData.h"
#include "logic/PresentationData.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <map>
#include <string>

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

    Data& data() const { return *m_data; }
    const boost::shared_ptr<Data>& shared_data() const { return m_data; }

private:
    boost::shared_ptr<Data> m_data;
};

} // namespace tovak::brakken::logic
