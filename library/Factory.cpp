/*
 * Keeps the process-wide table of factories by class name, and the name text that belongs to each
 * C++ type. Constructing an AbstractFactory with a name enters it in the table and destroying it
 * takes it out; factories sharing a name form a chain through m_next, headed by the one that
 * lookups return. Each access to the table holds its one mutex, which is not recursive, so nothing
 * called under it may come back to these functions.
 */
#include "library/Factory.h"

#include "library/ThrowPoint.h"

#include <cstring>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>

namespace tovak {

struct FactoryTable {
    std::mutex lock;
    std::unordered_map<std::string, AbstractFactory*> by_name;
    // The values point into name_texts, so a text must not be erased while a type still maps to
    // it.
    std::unordered_map<std::type_index, const char*> names_by_type;
    std::unordered_set<std::string> name_texts; // nodes never move: their texts live on

    FactoryTable() { by_name.reserve(100); }
    const char* keep(const std::string& name) { return name_texts.insert(name).first->c_str(); }
};

namespace {

// Made on first use by the static initialisers and kept to the end: factories leave it while the
// program's statics are destroyed.
FactoryTable& table()
{
    static FactoryTable* instance = new FactoryTable;
    return *instance;
}

void replace_all(std::string& text, const char* from, const char* to, bool& replaced)
{
    size_t length = std::strlen(from);
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, length, to);
        // Searching resumes behind the replacement, so inserted text is not matched again.
        at += std::strlen(to);
        replaced = true;
    }
}

} // namespace

// Factories A, B and C constructed in that order under one name end up chained as A, C, B.
AbstractFactory::AbstractFactory(const char* name) : m_name(name ? name : "")
{
    if (m_name.empty())
        return;
    FactoryTable& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.by_name.find(m_name);
    if (it == t.by_name.end()) {
        t.by_name.emplace(m_name, this);
        return;
    }
    // Chained directly behind the registered one, which stays what lookups find.
    m_next = it->second->m_next;
    it->second->m_next = this;
}

AbstractFactory::~AbstractFactory()
{
    if (m_name.empty())
        return;
    FactoryTable& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.by_name.find(m_name);
    if (it == t.by_name.end())
        return;
    // When the head goes, the next in the chain takes over the name; the entry is erased only with
    // the last factory, so lookups do not meet a destroyed one.
    if (it->second == this) {
        if (m_next) {
            it->second = m_next;
        } else {
            t.by_name.erase(it);
        }
        return;
    }
    for (AbstractFactory* f = it->second; f; f = f->m_next) {
        if (f->m_next == this) {
            f->m_next = m_next;
            break;
        }
    }
}

void AbstractFactory::fill_block(void* block, const void* bytes, size_t size)
{
    if (block && bytes && size)
        std::memcpy(block, bytes, size);
}

AbstractFactory* find_factory(const char* name)
{
    if (!name)
        return nullptr;
    FactoryTable& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.by_name.find(name);
    if (it != t.by_name.end())
        return it->second;
    // For example, "tovak::graphics::Mesh" becomes "tovak::g::Mesh". Without a replacement the
    // second lookup would repeat the first, so it is skipped.
    std::string contracted = name;
    bool replaced = false;
    replace_all(contracted, "windows::", "win::", replaced);
    replace_all(contracted, "graphics::", "g::", replaced);
    replace_all(contracted, "mathematics::", "math::", replaced);
    replace_all(contracted, "scene_graph::", "sg::", replaced);
    replace_all(contracted, "direct3d::", "d3d::", replaced);
    if (!replaced)
        return nullptr;
    it = t.by_name.find(contracted);
    return it == t.by_name.end() ? nullptr : it->second;
}

void register_factory_name(const std::type_info& type, const char* name)
{
    if (!name || !*name)
        return;
    FactoryTable& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    // A later registration for the same type replaces the name; destroying a factory leaves it in
    // place.
    t.names_by_type[std::type_index(type)] = t.keep(name);
}

const char* factory_name_of(const std::type_info& type)
{
    FactoryTable& t = table();
    {
        std::lock_guard<std::mutex> guard(t.lock);
        auto it = t.names_by_type.find(std::type_index(type));
        if (it != t.names_by_type.end())
            return it->second;
    }
    // The class is spelled outside the lock and the result is kept, so later calls for the type
    // return at the first lookup.
    std::string spelled = type_name(type);
    std::lock_guard<std::mutex> guard(t.lock);
    const char* kept = t.keep(spelled);
    t.names_by_type.emplace(std::type_index(type), kept);
    return kept;
}

FactoryExc::FactoryExc(const char* class_name, int32_t code) : m_class_name(class_name ? class_name : ""), m_code(code)
{
}

void FactoryExc::format_message() const
{
    std::string text = "Factory<" + m_class_name + "> not found";
    // One character is held back for the terminator, so a longer text is cut to 2047.
    size_t n = text.size() < kMessageSize - 1 ? text.size() : kMessageSize - 1;
    std::memcpy(message_buffer(), text.data(), n);
    message_buffer()[n] = 0;
}

void throw_factory_exception(const char* class_name)
{
    throw_traced(ThrowPoint{"AbstractFactory", 291, "tovak::throw_factory_exception"}, FactoryExc(class_name));
}

} // namespace tovak
