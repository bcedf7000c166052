#pragma once
// What to say when the XML parser stopped part-way through a file: the file, the line and the
// parser's own text. The readers of this layer log it and report the load as failed, keeping
// what they read before the fault.
#include "engine/resources/XMLParser.h"

#include <string>

namespace tovak {
namespace ui {

// "XML file \"name\" stops at line N: text"; empty when the parser has not failed.
std::string xml_parse_stop(const Engine::XMLParser& parser);
// Logs the text above to the error logger when the parser failed; true when it did.
bool log_xml_parse_stop(const Engine::XMLParser& parser);

} // namespace ui
} // namespace tovak
