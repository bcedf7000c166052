#pragma once
// The base of every level object: attached to one running game, which calls its frame step and
// its click, and kept in saved games.
#include "library/Object.h"
#include "logic/Watched.h"

namespace tovak::brakken::logic {

class Game;

class Obj : public io::Object {
public:
    Obj() = default;
    Obj(const Obj&) = default;
    Obj& operator=(const Obj&) = default;
    // An object dropped takes a watched revision, as does one attached or detached: whoever passes
    // over still objects while no revision is taken learns that one is gone or moved between games.
    ~Obj() override { watched::next_revision(); }

    // A version byte 0.
    void write(io::OStream& stream) const override;
    // Detached afterwards; the version byte is not checked.
    void read(io::IStream& stream) override;

    // Whether the click was used.
    virtual bool on_click() { return false; }
    virtual void update(float /*dt*/) { }
    virtual void on_attach() { }
    virtual void on_detach() { }
    // Called once for every object of a restored game, right after it is attached.
    virtual void on_reserved() { }

    // Sets the game, then on_attach.
    void attach(Game& game)
    {
        m_game = &game;
        watched::next_revision();
        on_attach();
    }
    // on_detach, then the game is cleared.
    void detach()
    {
        on_detach();
        m_game = nullptr;
        watched::next_revision();
    }

    Game* m_game = nullptr; // null while detached
};

} // namespace tovak::brakken::logic
