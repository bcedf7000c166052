/*
 * Receives click, closing and highlight events from a list; the empty defaults let a listener
 * override just the ones it needs.
 */
#pragma once

namespace Engine {

class ListListener {
public:
    virtual ~ListListener() = default;

    virtual void OnListClick(int, int, int) { }
    virtual void OnListClosed(int) { }
    virtual void OnListHighlight(int, int, int) { }
};

} // namespace Engine
