#pragma once

#include <string>

namespace Engine {

// Filters what an edit widget accepts and hears Enter.
class EditListener {
public:
    virtual ~EditListener() = default;

    virtual void OnEditEnter(int, const std::wstring&) { }
    // Asked before a key that is not a letter key is processed.
    virtual bool AcceptsKey(int, int) { return true; }
    // Asked before a typed or pasted character is inserted.
    virtual bool AcceptsChar(int, wchar_t) { return true; }
    // Asked after every processed key; false restores the old text, cursor and selection.
    virtual bool AcceptsText(int, const std::wstring&) { return true; }
};

} // namespace Engine
