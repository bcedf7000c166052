#pragma once
// The catalogue entry of an object that levels may hold: its kind, name, group and flags; each
// kind adds the presentations it shows.
#include <string>
#include <vector>

namespace tovak::brakken::logic {

class KeysHolder;
class ObjsDataManager;

class ObjData {
public:
    enum Kind : int { static_kind = 0, dynamic_kind = 1, animated_kind = 2, compound_kind = 3 };

    virtual ~ObjData() = default;
    // Whether one of the object's presentations carries every key of `keys`.
    virtual bool contain_keys(const ObjsDataManager& objects, const KeysHolder& keys) const = 0;
    // The one presentation that stands for the object; empty when it has none.
    virtual const std::string& presentation_name() const = 0;
    virtual std::vector<std::string> presentation_names() const = 0;

    int m_kind;
    std::string m_name;
    std::string m_group;
    bool m_item = false;
    bool m_randomable = false;

protected:
    explicit ObjData(int kind) : m_kind(kind) { }
    ObjData(const ObjData&) = default;
    ObjData& operator=(const ObjData&) = default;

    // Whether the presentation of that name exists and carries every key of `keys`.
    static bool presentation_has_keys(
        const ObjsDataManager& objects, const std::string& presentation, const KeysHolder& keys);
    static const std::string& no_name();
};

// The presentation a place naming the entry shows, by the entry's kind: a static entry's own, a
// compound entry's own (its incomplete look, not its last part's), an animated entry's current
// step's, a dynamic entry's last state's.
std::string obj_data_presentation_name(const ObjData& data);

// The name of a kind for messages ("static", "dynamic", "animated", "compound").
const char* kind_name(int kind);

} // namespace tovak::brakken::logic
