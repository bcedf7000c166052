#pragma once
// Message boxes shown by SDL. When SDL cannot show one (no display), the text goes to stderr
// and the answer is 0, as a failed box answers on Windows.
#include "platform/MessageBox.h"

namespace platform::sdl {

class SdlMessageBox final : public MessageBoxService {
public:
    int Show(const MessageBoxRequest& request) override;
};

} // namespace platform::sdl
