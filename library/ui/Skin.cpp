// Making a skin from its files, the two skin instances, and the lookups of resources, texts and
// image files.
#include "library/ui/Skin.h"

#include "engine/app/AppBase.h"
#include "engine/graphics/DDImage.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/XMLParser.h"
#include "engine/toolbox/Formatting.h"
#include "library/Logger.h"
#include "library/TextConversion.h"
#include "library/ThrowPoint.h"
#include "library/ui/PathManager.h"
#include "library/ui/SkinImpl.h"

#include <atomic>
#include <mutex>
#include <ostream>
#include <vector>

namespace tovak::ui {

namespace {

std::unique_ptr<Skin> g_skin;
std::unique_ptr<Skin> g_common_skin;

// Puts every attribute (under section/element/@name) and every text (under its element's path) of
// the opened file into the map; a broken file leaves what was read before the fault.
void read_items(Engine::XMLParser& parser, std::map<std::string, std::wstring>& map)
{
    // Keys are narrowed by the inverse of the decoder, so a single-byte file's bytes come back
    // unchanged; values of such a file are widened through the code page like every other text.
    const auto narrow
        = [&parser](const std::wstring& text) { return Engine::XMLNarrowString(text, parser.GetEncoding()); };
    const auto wide = [&parser, &narrow](const std::wstring& text) {
        return parser.GetEncoding() == Engine::XMLParser::ENCODING_SINGLE_BYTE ? to_wide_string(narrow(text)) : text;
    };
    Engine::XMLElement element;
    while (parser.NextElement(&element)) {
        if (element.mType == Engine::XMLElement::TYPE_START) {
            if (element.mAttributes.empty())
                continue;
            const std::string path = narrow(element.mSection) + "/" + narrow(element.mValue) + "/@";
            for (const auto& attribute : element.mAttributes)
                map[path + narrow(attribute.first)] = wide(attribute.second);
        } else if (element.mType == Engine::XMLElement::TYPE_TEXT) {
            map[narrow(element.mSection)] = wide(element.mValue);
        }
    }
}

} // namespace

Skin::Impl_::LazyMap::LazyMap() = default;
Skin::Impl_::LazyMap::~LazyMap() = default;

// The file is read (and decoded) now, as it is when the skin is made; a file that does not open
// leaves the map empty.
void Skin::Impl_::LazyMap::open(const std::string& file)
{
    if (file.empty())
        return;
    opened = std::make_unique<Engine::XMLParser>();
    if (!opened->OpenFile(file))
        opened.reset();
}

const std::map<std::string, std::wstring>& Skin::Impl_::LazyMap::get()
{
    // Lookups come from the loading thread too.
    std::call_once(filled, [this] {
        if (opened)
            read_items(*opened, items);
        opened.reset();
    });
    return items;
}

Skin::Skin(Engine::ResourceManager* resources, const std::string& skin_file, const std::string& suffix,
    const std::string& language_file)
    : m_impl(std::make_unique<Impl_>())
{
    m_impl->suffix = suffix;
    m_impl->resources = resources;
    // A missing manifest leaves only the resource manager's error text; loading clears it.
    if (resources != nullptr) {
        if (!resources->ParseResourcesFile(resources_file()))
            m_impl->resources_file_error
                = "Cannot read resources file " + resources_file() + ": " + std::string(resources->GetErrorText());
        resources->ParseResourcesFile(suffixed_file_name(resources_file(), suffix));
    }
    m_impl->attributes_file.open(skin_file);
    m_impl->texts_file.open(language_file);
}

Skin::Skin(Engine::ResourceManager* resources, const std::string& skin_file, const std::string& suffix,
    const std::string& language_file, bool common)
    : m_impl(std::make_unique<Impl_>())
{
    m_impl->common = common;
    m_impl->suffix = suffix;
    m_impl->resources = resources;
    m_impl->attributes_file.open(skin_file);
    m_impl->texts_file.open(language_file);
}

Skin::~Skin() = default;

Engine::Image* Skin::find_image(const std::string& id) const
{
    load_pending_resources();
    return m_impl->resources != nullptr ? m_impl->resources->GetImage(id).GetImage() : nullptr;
}

Engine::Image* Skin::image(const std::string& id) const
{
    Engine::Image* found = find_image(id);
    if (found == nullptr)
        throw_runtime_error(__FILE__, __LINE__, "tovak::ui::Skin::image",
            Engine::FormatToString("Image resource not found: %s", id.c_str()));
    return found;
}

Engine::Font* Skin::find_font(const std::string& id) const
{
    load_pending_resources();
    return m_impl->resources != nullptr ? m_impl->resources->GetFont(id) : nullptr;
}

Engine::Font* Skin::font(const std::string& id) const
{
    Engine::Font* found = find_font(id);
    if (found == nullptr)
        throw_runtime_error(__FILE__, __LINE__, "tovak::ui::Skin::font",
            Engine::FormatToString("Font resource not found: %s", id.c_str()));
    return found;
}

Engine::Font* Skin::font_of(const std::string& path)
{
    const std::string id = value<std::string>(path, "id");
    return id.empty() ? nullptr : font(id);
}

std::wstring Skin::text(const std::string& key) const
{
    const auto& texts = m_impl->texts();
    const auto found = texts.find(key);
    return found != texts.end() ? found->second : to_wide_string(key);
}

std::wstring Skin::text_with_tokens(const std::string& key, const Tokens& tokens) const
{
    const auto& texts = m_impl->texts();
    const auto found = texts.find(key);
    if (found == texts.end())
        return to_wide_string(key);
    std::map<std::wstring, std::wstring> wide_tokens;
    for (const auto& [token, replacement] : tokens)
        wide_tokens[to_wide_string(token)] = to_wide_string(replacement);
    return replace_tokens(found->second, wide_tokens);
}

bool Skin::has_text(const std::string& key) const { return m_impl->texts().count(key) != 0; }

std::string Skin::attribute_text(const std::string& path, const std::string& attr) const
{
    const auto& attributes = m_impl->attributes();
    const auto found = attributes.find(path + "/@" + attr);
    return found != attributes.end() ? to_narrow_string(found->second) : std::string();
}

std::string Skin::file_path(const std::string& path, const Tokens& tokens)
{
    return data_folder() + replace_tokens(value<std::string>(path, "path"), tokens);
}

std::string Skin::file_path(const std::string& path) { return file_path(path, Tokens()); }

Skin::ImagePtr Skin::image_at(const std::string& path, const Tokens& tokens, bool dont_cache)
{
    return load_image_file(file_path(path, tokens), dont_cache);
}

Skin::ImagePtr Skin::image_at(const std::string& path, bool dont_cache) { return image_at(path, Tokens(), dont_cache); }

Skin::ImagePtr Skin::load_image_file(const std::string& file, bool dont_cache)
{
    std::lock_guard<std::mutex> guard(m_impl->image_cache_lock);
    const auto cached = m_impl->image_cache.find(file);
    if (cached != m_impl->image_cache.end())
        return cached->second;
    Engine::Image* loaded = nullptr;
    if (Engine::gApplication != nullptr) {
        loaded = Engine::gApplication->GetImage(PathManager::instance().resolve(file), true);
        if (loaded == nullptr)
            loaded = Engine::gApplication->GetImage(file, true);
    }
    ImagePtr image(loaded);
    if (!dont_cache)
        m_impl->image_cache[file] = image;
    return image;
}

void Skin::clear_image_cache()
{
    std::lock_guard<std::mutex> guard(m_impl->image_cache_lock);
    m_impl->image_cache.clear();
}

namespace {

// Loads the group into `resources`; `file_error` is the text of a resources file that could not
// be read.
void load_group(Engine::ResourceManager* resources, const std::string& file_error, const std::string& group)
{
    if (resources == nullptr || resources->IsGroupLoaded(group))
        return;
    // Without its file no group is known: that is the error to tell, by the file's name, rather
    // than a picture found missing later.
    std::string text = file_error;
    if (text.empty()) {
        if (resources->LoadResources(group))
            return;
        text = resources->GetErrorText();
    }
    error_log << text << std::endl;
    throw_runtime_error(__FILE__, __LINE__, "tovak::ui::Skin::load_resources", text);
}

// Groups whose loading waits for their first use (see Skin::load_resources_when_needed).
// Images may be asked for from a loading thread too.
struct PendingGroups {
    std::mutex lock;
    std::atomic<bool> any{false};
    Engine::ResourceManager* resources = nullptr;
    std::vector<std::string> groups;
};

PendingGroups& pending_groups()
{
    static PendingGroups pending;
    return pending;
}

} // namespace

void Skin::load_resources(const std::string& group)
{
    load_group(m_impl->resources, m_impl->resources_file_error, group);
}

void Skin::load_resources_when_needed(const std::string& group)
{
    PendingGroups& pending = pending_groups();
    std::unique_lock<std::mutex> guard(pending.lock);
    // A file that could not be read is told at once, as by load_resources.
    if (!m_impl->resources_file_error.empty()
        || (pending.resources != nullptr && pending.resources != m_impl->resources)) {
        guard.unlock();
        load_resources(group);
        return;
    }
    if (m_impl->resources == nullptr || m_impl->resources->IsGroupLoaded(group))
        return;
    pending.resources = m_impl->resources;
    pending.groups.push_back(group);
    pending.any = true;
}

void load_pending_resources()
{
    PendingGroups& pending = pending_groups();
    if (!pending.any)
        return;
    std::lock_guard<std::mutex> guard(pending.lock);
    while (!pending.groups.empty()) {
        const std::string group = pending.groups.front();
        pending.groups.erase(pending.groups.begin());
        if (pending.groups.empty())
            pending.any = false;
        load_group(pending.resources, std::string(), group);
    }
    pending.any = false;
    pending.resources = nullptr;
}

Skin* skin() { return g_skin.get(); }

Skin* common_skin() { return g_common_skin.get(); }

void create_skin(Engine::ResourceManager* resources)
{
    auto made = std::make_unique<Skin>(resources, Skin::skin_file(), Skin::suffix(), Skin::language_file());
    g_skin.swap(made); // the previous skin goes once the new one is in place
}

void create_common_skin(Engine::ResourceManager* resources)
{
    auto made = std::make_unique<Skin>(resources, Skin::common_skin_file(), Skin::suffix(), std::string(), true);
    g_common_skin.swap(made);
}

void destroy_skin()
{
    // The resource manager of groups still waiting may go with the program's objects.
    {
        PendingGroups& pending = pending_groups();
        std::lock_guard<std::mutex> guard(pending.lock);
        pending.groups.clear();
        pending.resources = nullptr;
        pending.any = false;
    }
    g_skin.reset();
}

} // namespace tovak::ui
