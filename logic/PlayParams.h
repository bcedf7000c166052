#pragma once
// How a level is played: its play mode and the requirement list of that mode, the share of free
// places filled at random, the tasks list's title and the closing action.
#include "logic/NecessaryAction.h"
#include "logic/NecessaryObjects.h"

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>

namespace tovak::brakken::logic {

class LevelDocument;
class ObjsDataManager;

class PlayParams {
public:
    enum PlayMode : int32_t {
        none = -1,
        by_title = 0,
        search_pairs = 1,
        search_differences = 2,
        by_image = 3,
        by_keys = 4,
    };

    // Reads `path` ("level/play_params"), makes the mode's requirement list and checks it against
    // the catalogue. Runtime errors: "Wrong play_mode: ", "Wrong image_type: ", "Wrong task_mode: ",
    // and the cp1251 text "Объекты задания - не корректны" when the catalogue cannot meet the list.
    void load(const ObjsDataManager& objects, const LevelDocument& document, const std::string& path);

    boost::shared_ptr<NecessaryObjects> necessary_objects() const { return m_necessary_objects; }
    const std::string& tasks_list_title_key() const { return m_tasks_list_title_key; }
    int32_t num_pictures() const { return m_play_mode == search_differences ? 2 : 1; }
    int32_t play_mode() const { return m_play_mode; }
    float random_filling_percentage() const { return m_random_filling_percentage; }
    const NecessaryAction& necessary_action() const { return m_necessary_action; }

private:
    int32_t m_play_mode = none;
    float m_random_filling_percentage = 0.0f;
    boost::shared_ptr<NecessaryObjects> m_necessary_objects;
    NecessaryAction m_necessary_action;
    std::string m_tasks_list_title_key;
};

} // namespace tovak::brakken::logic
