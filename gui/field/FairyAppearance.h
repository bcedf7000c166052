#pragma once
// When the fairy comes onto the field to bring a tip. Until the fairy flies the timer stays idle:
// stepping it changes nothing.
#include <memory>

namespace tovak::brakken::gui {

class GameDesktop;

class FairyAppearance {
public:
    explicit FairyAppearance(GameDesktop& desktop);
    virtual ~FairyAppearance();
    FairyAppearance(const FairyAppearance&) = delete;
    FairyAppearance& operator=(const FairyAppearance&) = delete;

    // Once a frame of the field.
    void step();

private:
    struct Impl_;
    std::unique_ptr<Impl_> m_impl;
};

} // namespace tovak::brakken::gui
