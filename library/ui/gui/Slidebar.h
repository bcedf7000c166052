#pragma once
// The skinned slider (the volumes): thumb and track images from the skin, and a handler told the
// value in whole percent whenever the player moves it.
#include "engine/widgets/Slider.h"

#include <functional>
#include <string>

namespace Engine {
class SliderListener;
class WidgetContainer;
} // namespace Engine

namespace tovak::ui {

class Slidebar : public Engine::Slider {
public:
    Slidebar(Engine::WidgetContainer& parent, const std::string& skin_path);
    ~Slidebar() override;
    Slidebar(const Slidebar&) = delete;
    Slidebar& operator=(const Slidebar&) = delete;

    void set_on_change(std::function<void(int percent)> handler) { m_on_change = std::move(handler); }
    // Moves the thumb without telling the handler; the value is clamped to 0 to 100.
    void set_value(int percent);

    void Draw(Engine::Graphics* g) override;

    int id() const { return mId; }
    static Slidebar* find(int id);
    static Engine::SliderListener& listener();

private:
    friend class SlidebarNotice;
    std::string m_skin_path;
    std::function<void(int percent)> m_on_change;
    Engine::WidgetContainer* m_parent;
};

} // namespace tovak::ui
