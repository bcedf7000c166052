#pragma once
// The interface's look-and-layout database. A skin reads an attribute file (keys: the element
// path from the file's outermost element, "/@" and the attribute name, as in
// "menu/main/@position") and a language file of texts, has the resource manager read the
// resource manifest, and answers every control's lookups by exact key. Every typed value it hands
// out is also recorded as a property of the interface layer's property managers; a property that
// exists already (from the properties files, or edited live) wins over the file.
#include "engine/types/Color.h"
#include "library/Geometry.h"
#include "library/ui/SkinSettings.h"

#include <boost/shared_ptr.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Font;
class Image;
class ResourceManager;
} // namespace Engine

namespace tovak::ui {

// Token text to its replacement ("%state%" to "selected").
using Tokens = std::map<std::string, std::string>;

class Skin : public SkinSettings {
public:
    using ImagePtr = boost::shared_ptr<Engine::Image>;

    // The main skin: the resource manifest and its suffixed twin are parsed, then both files read.
    Skin(Engine::ResourceManager* resources, const std::string& skin_file, const std::string& suffix,
        const std::string& language_file);
    // A skin that leaves the manifest alone; `common` selects the common property manager.
    Skin(Engine::ResourceManager* resources, const std::string& skin_file, const std::string& suffix,
        const std::string& language_file, bool common);
    ~Skin();
    Skin(const Skin&) = delete;
    Skin& operator=(const Skin&) = delete;

    // Resources by id: the raising forms throw "Image resource not found: id" (and the font's
    // twin) for an id that is unknown or not loaded, the find forms give null.
    Engine::Image* image(const std::string& id) const;
    Engine::Image* find_image(const std::string& id) const;
    Engine::Font* font(const std::string& id) const;
    Engine::Font* find_font(const std::string& id) const;
    // The font named by the path's "id" attribute; null when that is empty.
    Engine::Font* font_of(const std::string& path);

    // The language file's text, or the key itself when it has none.
    std::wstring text(const std::string& key) const;
    std::wstring text_with_tokens(const std::string& key, const Tokens& tokens) const;
    bool has_text(const std::string& key) const;

    // The file's value, with no property involved; empty when missing.
    std::string attribute_text(const std::string& path, const std::string& attr) const;

    // Typed reads, recorded as properties. bool: only "true" in any letter case is true.
    template <class T>
    T value(const std::string& path, const std::string& attr);
    // A text that is not a float raises "Attempt to read incorrect value of parameter ...",
    // except a missing or bad file value when there is a default.
    template <class T>
    T value(const std::string& path, const std::string& attr, bool has_default, T default_value);
    float float_value(const std::string& path, const std::string& attr);
    int int_value(const std::string& path, const std::string& attr);
    // Points of the "position", "offset" and "dimensions" attributes, (0, 0) when missing or not
    // two numbers; the "color" attribute, opaque black when missing or malformed.
    math::Point2<int> position(const std::string& path);
    math::Point2<int> offset(const std::string& path);
    math::Dimensions2<int> dimensions(const std::string& path);
    Engine::Color color(const std::string& path);

    // Whether the attribute exists, as a property or in the file; `key` is path + "/@" + attr.
    bool value_exist(const std::string& key);
    bool value_exist(const std::string& path, const std::string& attr);

    // The data folder followed by the path's "path" attribute, tokens replaced.
    std::string file_path(const std::string& path, const Tokens& tokens);
    std::string file_path(const std::string& path);
    // The image file of the path's "path" attribute.
    ImagePtr image_at(const std::string& path, const Tokens& tokens, bool dont_cache = false);
    ImagePtr image_at(const std::string& path, bool dont_cache = false);
    // An image file, redirected into the language's folder first; a file that does not load
    // gives null, which is cached too unless `dont_cache`.
    ImagePtr load_image_file(const std::string& file, bool dont_cache = false);
    void clear_image_cache();

    // Makes sure the resource group is loaded; a failure is logged and raised with the resource
    // manager's text.
    void load_resources(const std::string& group);
    // The same, put off until a skin is first asked for an image or a font, or until
    // load_pending_resources: a group that only later screens show need not hold the first frame
    // back. A resources file that could not be read is still told at once.
    void load_resources_when_needed(const std::string& group);

private:
    struct Impl_;
    std::unique_ptr<Impl_> m_impl;

    // The text of a typed read: the property's, else the file's, recorded as the property.
    std::string typed_text(const std::string& path, const std::string& attr);
    math::Point2<int> point_attribute(const std::string& path, const std::string& attr);
};

template <>
bool Skin::value<bool>(const std::string& path, const std::string& attr);
template <>
std::string Skin::value<std::string>(const std::string& path, const std::string& attr);
template <>
float Skin::value<float>(const std::string& path, const std::string& attr, bool has_default, float default_value);

// The two skins of the program (null before they are made).
Skin* skin();
Skin* common_skin();
// Make the main skin (from the skin file, suffix and language file) and the common skin (from the
// common skin file); a skin made before is deleted once its successor is in place.
void create_skin(Engine::ResourceManager* resources);
void create_common_skin(Engine::ResourceManager* resources);
// Deletes the main skin (and forgets groups still waiting); the common one lives to the
// program's end.
void destroy_skin();
// Loads the groups put off by load_resources_when_needed, if any; a failure is raised as there.
void load_pending_resources();

// Every occurrence of each token (in the map's order) replaced, searching on after each
// replacement.
std::string replace_tokens(const std::string& text, const Tokens& tokens);
std::wstring replace_tokens(const std::wstring& text, const std::map<std::wstring, std::wstring>& tokens);
// "_" + suffix put before the file's extension (at its end without one):
// "properties/resources.xml" with "en" gives "properties/resources_en.xml".
std::string suffixed_file_name(const std::string& file, const std::string& suffix);
// At most `count` integers of the text, each followed by one non-blank separator character.
int parse_ints(const std::string& text, int count, std::vector<int>& values);
// The whole text is one float (no leading blanks, nothing after it).
bool try_parse_float(const std::string& text, float& value);
// The same read through a classic-locale stream, for any text: what try_parse_float falls back on.
bool read_float_by_stream(const std::string& text, float& value);
// Raises "Attempt to read incorrect value of parameter 'attr' on a path 'path'".
[[noreturn]] void report_cast_error(const std::string& attr, const std::string& path);

} // namespace tovak::ui
