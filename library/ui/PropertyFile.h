#pragma once
// The properties file: an XML header, then one element tree per first component of the group
// names, without a single root. A group a/b/c is the element c inside b inside a, its properties
// the element's attributes in the group's order; values are escaped as the parser decodes them.
// Elements of a parent come in byte order of their names; a numbered component ("item.00002")
// is written with its bare name ("item."), and read back numbered again.
#include "library/PropertyManager.h"
#include "library/ui/XmlNode.h"

#include <map>
#include <string>

namespace tovak {
namespace ui {

using PropertyGroups = std::map<std::string, boost::shared_ptr<properties::Properties>>;

std::string properties_file_text(const PropertyGroups& groups);
// Puts a group into `manager` for every element with attributes of the reader's tree, replacing
// a group of the same name; the manager's modified flag and listeners are not touched.
void read_properties_file(const xml::XmlNodeReader& reader, properties::PropertyManager& manager);

} // namespace ui
} // namespace tovak
