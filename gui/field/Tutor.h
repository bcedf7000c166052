#pragma once
// The tutor as the game field sees it: advanced once a frame while a campaign level is played,
// and asked whether a bad click counts. The tutor itself comes with the tutorial; a field without
// one plays on untaught.
namespace tovak::brakken {

class Tutor {
public:
    virtual ~Tutor() = default;
    virtual void update() = 0;
    // Every unfinished bad-clicks lesson gives its verdict on the click, in lesson order; the last
    // one answering stands. `counts` is left alone when no such lesson is open.
    virtual void judge_bad_click(bool& counts) = 0;
};

} // namespace tovak::brakken
