#pragma once
// A running game's saved body in memory, and a game restored from it.
#include "library/IStream.h"
#include "library/OStream.h"
#include "logic/Game.h"

#include <sstream>
#include <string>

namespace gametest {

inline std::string save_body(tovak::brakken::logic::Game& game)
{
    std::stringbuf buffer;
    tovak::io::OStream stream(&buffer);
    game.write(stream);
    return buffer.str();
}

// Starts `game` from the body through init; whether it was restored. Failures raise only for
// the states in `exceptions`.
inline bool restore_body(tovak::brakken::logic::Game& game, tovak::brakken::logic::GameCreator& creator,
    const std::string& bytes, int exceptions = 0)
{
    std::stringbuf buffer(bytes);
    tovak::io::IStream stream(&buffer);
    stream.exceptions(exceptions);
    return game.init(creator, stream);
}

// How often `text` occurs in `bytes`.
inline size_t occurrences(const std::string& bytes, const std::string& text)
{
    size_t count = 0;
    for (size_t at = bytes.find(text); at != std::string::npos; at = bytes.find(text, at + 1))
        ++count;
    return count;
}

} // namespace gametest
