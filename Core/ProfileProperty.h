#pragma once
// The base of every per-player state object kept in a profile.
#include "library/Object.h"

namespace tovak::brakken::core {

class ProfileProperty : public io::Object {
public:
    ~ProfileProperty() override;
};

} // namespace tovak::brakken::core
