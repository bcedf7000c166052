#pragma once
// A tooltip whose content is a static text, wrapped at a third of the screen's width. The text is
// the given one, or the skin text it names, or without one the skin text of S + "/text".
#include "library/ui/gui/Tooltip.h"

namespace tovak::ui {

class StaticText;

class TextTooltip : public Tooltip {
public:
    TextTooltip(const std::string& skin_path, const std::wstring& text);
    ~TextTooltip() override;

    const std::wstring& text() const;
    StaticText& static_text() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace tovak::ui
