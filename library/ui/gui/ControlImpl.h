#pragma once
// The engine widget a control owns: it forwards the engine's drawing and mouse calls to its owner
// and keeps the owner's skin path, parent control and property holder.
#include "engine/widgets/Widget.h"
#include "library/ui/gui/ControlPropertyHolder.h"

#include <memory>
#include <string>

namespace tovak::ui {

class Control;

class Control_Impl_ : public Engine::Widget {
public:
    Control_Impl_(Control& owner, std::string skin_path);
    ~Control_Impl_() override;

    void Draw(Engine::Graphics* g) override;
    bool GetChangedAreas(std::vector<Engine::Rect>& areas) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button, int clicks) override;
    void MouseUp(int x, int y, int button, int clicks) override;

    Control& m_owner;
    std::string m_skin_path;
    Control* m_parent = nullptr;
    std::unique_ptr<ControlPropertyHolder> m_property_holder;
    bool m_multi_instances = false;
};

} // namespace tovak::ui
