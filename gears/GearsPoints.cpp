#include "gears/GearsImpl.h"
#include "library/Logger.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"

#include <locale>
#include <sstream>

namespace tovak::gears {

// The axes as they stand (after any editing) and the ends, in the attribute form of the settings,
// so that a board arranged in the edit mode can be pasted into its element.
void Gears::write_points(const std::string& file_name) const
{
    if (!m_impl->m_settings)
        return;
    const GearsSettings& s = *m_impl->m_settings;
    std::ostringstream text;
    text.imbue(std::locale::classic());
    const char q = '"';
    text << "<points\n";
    for (size_t i = 0; i < m_impl->m_axes.size(); ++i) {
        const math::Point2f p = m_impl->m_axes[i].m_point;
        text << "  point" << i << " = " << q << static_cast<double>(p.x) << "; " << static_cast<double>(p.y) << q
             << "\n";
    }
    text << "/>\n\n<ends>\n";
    text << "  <start point=" << q << s.m_start_point << q << " gear=" << q << s.m_start_gear << q << " speed = " << q
         << static_cast<double>(s.m_start_speed) << q << "/>\n";
    text << "  <finish point=" << q << s.m_finish_point << q << " gear=" << q << s.m_finish_gear << q << "/>\n";
    text << "</ends>\n";
    std::string error;
    if (!platform::WriteFileAtomically(platform::MapPath(file_name), text.str(), &error))
        tovak::error_log << "Cannot write the gears points to " << file_name << ": " << error << std::endl;
}

} // namespace tovak::gears
