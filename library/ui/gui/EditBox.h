#pragma once
// The skinned one-line text field (the new player's name, the editor's fields): placed, coloured
// and given its font by the skin, with a handler called after every typed character.
#include "engine/widgets/EditWidget.h"

#include <functional>
#include <string>

namespace Engine {
class EditListener;
class Image;
class WidgetContainer;
} // namespace Engine

namespace tovak::ui {

class EditBox : public Engine::EditWidget {
public:
    EditBox(Engine::WidgetContainer& parent, const std::string& skin_path);
    ~EditBox() override;
    EditBox(const EditBox&) = delete;
    EditBox& operator=(const EditBox&) = delete;

    // Replaces the text with all of it selected, so the next character typed replaces it.
    void set_text(const std::wstring& text);
    const std::wstring& text() const { return mString; }
    // The widest text kept, in pixels; -1 for no limit.
    void set_max_text_width(int pixels) { mMaxPixels = pixels; }
    // Called after every typed character, accepted or not.
    void set_on_char(std::function<void()> handler) { m_on_char = std::move(handler); }

    // Key filters; only the first is asked, for every key the engine would process.
    virtual bool filter_key(int key);
    virtual bool filter_char(wchar_t ch);
    virtual bool filter_text(const std::wstring& text);

    void Draw(Engine::Graphics* g) override;
    void KeyChar(wchar_t ch) override;

    int id() const { return mId; }
    static EditBox* find(int id);
    static Engine::EditListener& listener();

private:
    void read_skin();

    std::string m_skin_path;
    Engine::Image* m_background = nullptr;
    std::function<void()> m_on_char;
    Engine::WidgetContainer* m_parent;
};

} // namespace tovak::ui
