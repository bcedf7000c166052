#include "library/ui/SkinSettings.h"

namespace tovak {
namespace ui {
namespace {

std::string& suffix_text()
{
    static std::string text;
    return text;
}

} // namespace

void Skin::set_suffix(const std::string& suffix) { suffix_text() = suffix; }

const std::string& Skin::suffix() { return suffix_text(); }

} // namespace ui
} // namespace tovak
