#pragma once
// The desktop's clipboard through SDL (UTF-8 there, UTF-16 units here).
#include "platform/Clipboard.h"

namespace platform::sdl {

class SdlClipboard final : public ClipboardService {
public:
    void SetText(const std::wstring& text) override;
    std::wstring GetText() override;
};

} // namespace platform::sdl
