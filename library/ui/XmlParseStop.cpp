/*
 * Turns a failed parser's state into one message and logs it. Both functions test for failure
 * themselves, so they can be called after a complete read as well.
 */
#include "library/ui/XmlParseStop.h"

#include "library/Logger.h"

namespace tovak {
namespace ui {

std::string xml_parse_stop(const Engine::XMLParser& parser)
{
    if (!parser.HasFailed())
        return {};
    return "XML file \"" + parser.GetFileName() + "\" stops at line " + std::to_string(parser.GetCurrentLineNum())
        + ": " + Engine::XMLNarrowString(parser.GetErrorText(), parser.GetEncoding());
}

bool log_xml_parse_stop(const Engine::XMLParser& parser)
{
    if (!parser.HasFailed())
        return false;
    error_log << xml_parse_stop(parser) << std::endl;
    return true;
}

} // namespace ui
} // namespace tovak
