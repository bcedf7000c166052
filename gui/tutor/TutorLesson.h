#pragma once
// The base of every lesson: its id (the index of its bit among the player's taught lessons), whether
// it still teaches, and the tooltips it has shown. A lesson is asked only while it is ready; it says
// what it has to say now through `tooltips_now`.
#include "library/Geometry.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>
#include <vector>

namespace tovak::brakken {

namespace logic {
class GameAction;
struct FieldRect;
} // namespace logic

namespace gui {
class TutorTooltip;
}

namespace tutor {

class Tutor;
struct ObjectView;

class TutorLesson {
public:
    using Tooltips = std::vector<boost::shared_ptr<gui::TutorTooltip>>;

    explicit TutorLesson(int32_t id);
    virtual ~TutorLesson();
    TutorLesson(const TutorLesson&) = delete;
    TutorLesson& operator=(const TutorLesson&) = delete;

    // The tutor may teach (not busy, its interval passed) and, on a field, no ghost lives and no
    // object's window is open.
    virtual bool ready();
    // Run once when the tutor attaches the lesson; lessons subscribe to game events here.
    virtual void start() { }
    virtual Tooltips tooltips_now() = 0;

    void attach(Tutor& tutor);
    // Nothing while taught; else what the lesson says now, kept in its list.
    Tooltips take_tooltips();
    void mark_taught();
    void close_tooltips();
    bool tooltip_visible() const;
    void close_and_mark_taught();

    int32_t id() const { return m_id; }
    // The shared shapes of the lessons' tooltips: the plain one centred over the host; the one
    // pointing at a part of the panel, with the part's highlight from the common skin's position
    // and the picture file.
    boost::shared_ptr<gui::TutorTooltip> plain_tooltip(const std::string& text_key) const;
    boost::shared_ptr<gui::TutorTooltip> interface_tooltip(const std::string& text_key, const math::Box2& part,
        const std::string& highlight_path, const std::string& highlight_file) const;
    // The one pointing at an object of the field: its drawn picture kept bright and the target
    // point lit in a dark level.
    boost::shared_ptr<gui::TutorTooltip> object_tooltip(
        const std::wstring& text, const ObjectView& view, const math::Point2<int>& target) const;
    // The middle of an object's drawn rectangle, truncated.
    static math::Point2<int> box_centre(const logic::FieldRect& box);
    bool is_active() const { return m_active; }
    Tutor& tutor() const { return *m_tutor; }
    const Tooltips& tooltips() const { return m_tooltips; }

protected:
    // Subscribes to the session's events of the kind until the lesson ends.
    void listen(int kind, const boost::function<void(const logic::GameAction&)>& listener);

private:
    std::vector<const void*> m_handles;
    Tutor* m_tutor = nullptr;
    int32_t m_id;
    bool m_active = true;
    Tooltips m_tooltips;
};

} // namespace tutor
} // namespace tovak::brakken
