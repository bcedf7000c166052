#pragma once
// Factories of the classes kept in object streams, registered process-wide under the name that
// stored files carry ("class tovak::brakken::core::Profile"). Readers find them by that name;
// writers find the name of an object's class through the factory registered for it.
#include "library/Exception.h"
#include "library/Object.h"
#include "library/Refs.h"
#include "library/TypeName.h"

#include <cstddef>
#include <new>
#include <string>
#include <typeinfo>

namespace tovak {

class AbstractFactory {
public:
    // Registers under `name`; an empty name leaves the factory unregistered.
    explicit AbstractFactory(const char* name = nullptr);
    virtual ~AbstractFactory();
    AbstractFactory(const AbstractFactory&) = delete;
    AbstractFactory& operator=(const AbstractFactory&) = delete;

    virtual void* allocate() = 0;
    virtual void destroy(void* object) = 0;
    virtual void* create() = 0;
    virtual void* uninitialized_copy(void* storage, const void* source) = 0;
    // The bytes of a block made by `create` when it serves as a raw block (0: not a raw block).
    virtual size_t block_size() const { return 0; }
    // Takes the stored bytes of a raw block into the block `create` made.
    virtual void fill_block(void* block, const void* bytes, size_t size);

    const std::string& name() const { return m_name; }
    AbstractFactory* next() const { return m_next; }

private:
    friend struct FactoryTable;
    std::string m_name;
    AbstractFactory* m_next = nullptr;
};

// The factory registered under a class name, or none. A name not found is tried again with its
// namespaces contracted ("windows::" to "win::", "graphics::" to "g::", "mathematics::" to
// "math::", "scene_graph::" to "sg::", "direct3d::" to "d3d::").
AbstractFactory* find_factory(const char* name);

// The factory name of an object's class: the name its Factory was registered under, else the
// class name as this program spells it. The text lives as long as the process.
const char* factory_name_of(const std::type_info& type);
void register_factory_name(const std::type_info& type, const char* name);

class FactoryExc : public Exception {
public:
    explicit FactoryExc(const char* class_name, int32_t code = 0);
    const std::string& class_name() const { return m_class_name; }

protected:
    void format_message() const override;

private:
    std::string m_class_name;
    [[maybe_unused]] int32_t m_code; // kept for the record; the message names only the class
};

[[noreturn]] void throw_factory_exception(const char* class_name);

// The factory of a class T derived from tovak::io::Object. Made as a global:
//   static tovak::Factory<Profile> g_profile_factory("class tovak::brakken::core::Profile");
template <class T, int Version = 3>
class Factory : public AbstractFactory {
public:
    explicit Factory(const char* name) : AbstractFactory(name) { register_factory_name(typeid(T), name); }
    Factory() : Factory(factory_name_of(typeid(T))) { }

    void* allocate() override { return ::operator new(sizeof(T)); }
    void destroy(void* object) override { delete static_cast<io::Object*>(object); }
    void* create() override { return static_cast<io::Object*>(new T()); }
    void* uninitialized_copy(void* storage, const void* source) override
    {
        if (!storage || !source)
            return nullptr;
        const T* from = dynamic_cast<const T*>(static_cast<const io::Object*>(source));
        if (!from)
            return nullptr;
        return static_cast<io::Object*>(new (storage) T(*from));
    }
};

// The count block of a counted reference to T, made by the reader of the reference for the
// object just read. Never registered.
template <class T>
class RefsIoFactory : public AbstractFactory {
public:
    using Block = PtrRefsImpl<T*, CheckedDeleter<T>>;

    explicit RefsIoFactory(T* object) : m_object(object) { }

    void* allocate() override { return ::operator new(sizeof(Block)); }
    // A count block owning the object, both counts 0; answers the address of its use count.
    void* create() override
    {
        Block* block = new Block(m_object);
        block->m_use_count = 0;
        block->m_weak_count = 0;
        m_created = block;
        return use_count_address(block);
    }
    // Releases the block of a use-count address as a strong reference would.
    void destroy(void* use_count) override
    {
        if (use_count)
            block_of(use_count)->release();
    }
    void* uninitialized_copy(void*, const void*) override
    {
        throw FactoryExc("t::Factory::uninitialized_copy(): The factory does not support this method.");
    }
    size_t block_size() const override { return sizeof(int32_t); }
    // The stored use count is not trusted: counts start at 0 and grow with the references read.
    void fill_block(void*, const void*, size_t) override { }

    PtrRefs* created() const { return m_created; }

    static void* use_count_address(PtrRefs* block) { return &static_cast<PtrRefsData*>(block)->m_use_count; }
    static PtrRefs* block_of(void* use_count)
    {
        return static_cast<PtrRefs*>(reinterpret_cast<PtrRefsData*>(use_count));
    }

private:
    T* m_object;
    PtrRefs* m_created = nullptr;
};

} // namespace tovak
