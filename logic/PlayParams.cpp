#include "logic/PlayParams.h"

#include "library/Logger.h"
#include "library/ThrowPoint.h"
#include "logic/LevelDocument.h"
#include "logic/NecessaryObjectsImages.h"
#include "logic/NecessaryObjectsKeys.h"
#include "logic/NecessaryObjectsTitles.h"

#include <boost/make_shared.hpp>
#include <utility>

namespace tovak::brakken::logic {

namespace {

const char* const kNotCorrect = "\xce\xe1\xfa\xe5\xea\xf2\xfb \xe7\xe0\xe4\xe0\xed\xe8\xff - \xed\xe5 "
                                "\xea\xee\xf0\xf0\xe5\xea\xf2\xed\xfb";

[[noreturn]] void fail(const std::string& message)
{
    throw_runtime_error(__FILE__, __LINE__, "tovak::brakken::logic::PlayParams::load", message);
}

// The whole text, exactly; an unknown one raises `wrong` followed by the text.
template <size_t N>
int32_t convert(const std::string& text, const std::pair<const char*, int32_t> (&words)[N], const char* wrong)
{
    for (const auto& word : words) {
        if (text == word.first)
            return word.second;
    }
    fail(wrong + text);
}

} // namespace

void PlayParams::load(const ObjsDataManager& objects, const LevelDocument& document, const std::string& path)
{
    static const std::pair<const char*, int32_t> kModes[]
        = {{"none", none}, {"by_title", by_title}, {"search_pairs", search_pairs},
            {"search_differences", search_differences}, {"by_image", by_image}, {"by_keys", by_keys}};
    static const std::pair<const char*, int32_t> kImageTypes[] = {{"contour", 0}, {"icon", 1}, {"part", 2}};
    static const std::pair<const char*, int32_t> kTaskModes[] = {{"titles", 0}, {"num", 1}};

    m_play_mode = convert(document.get_string(path + "/@play_mode"), kModes, "Wrong play_mode: ");
    m_random_filling_percentage = document.get_float(path + "/@random_filling_percentage", 0.0f);
    m_tasks_list_title_key = document.get_string(path + "/@tasks_list_title_key");
    if (m_tasks_list_title_key.empty()) {
        if (m_play_mode == search_pairs)
            m_tasks_list_title_key = "menu/tasks_lists/pairs";
        else if (m_play_mode == search_differences)
            m_tasks_list_title_key = "menu/tasks_lists/differences";
    }

    m_necessary_objects.reset();
    switch (m_play_mode) {
    case by_title:
        m_necessary_objects = boost::make_shared<NecessaryObjectsTitles>();
        break;
    case search_pairs:
        convert(document.get_string(path + "/@task_mode"), kTaskModes, "Wrong task_mode: ");
        break;
    case by_image:
        m_necessary_objects = boost::make_shared<NecessaryObjectsImages>(
            convert(document.get_string(path + "/@image_type"), kImageTypes, "Wrong image_type: "));
        break;
    case by_keys:
        m_necessary_objects = boost::make_shared<NecessaryObjectsKeys>();
        break;
    default:
        break;
    }
    // The requirement lists of the pairs and differences modes are not part of the
    // game yet: such a level loads and plays its pre-filled places without tasks, as "none" does.
    if (!m_necessary_objects && m_play_mode != none)
        warning_log << "Play mode without a requirement list yet: " << document.get_string(path + "/@play_mode")
                    << "\n";

    if (m_necessary_objects) {
        m_necessary_objects->load(document, path + "/necessary_objects");
        if (!m_necessary_objects->validate(objects))
            fail(kNotCorrect);
    }
    m_necessary_action.load(document, path + "/necessary_action");
}

} // namespace tovak::brakken::logic
