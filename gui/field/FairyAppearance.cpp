/*
 * Stores the address of the desktop without owning it; a step does nothing.
 */
#include "gui/field/FairyAppearance.h"

namespace tovak::brakken::gui {

struct FairyAppearance::Impl_ {
    GameDesktop* desktop;
};

FairyAppearance::FairyAppearance(GameDesktop& desktop) : m_impl(std::make_unique<Impl_>())
{
    m_impl->desktop = &desktop;
}

// Defined here because unique_ptr needs the complete Impl_ to delete it.
FairyAppearance::~FairyAppearance() = default;

void FairyAppearance::step() { }

} // namespace tovak::brakken::gui
