#pragma once
// The library's counted reference: an object pointer and a shared count block. An object held by
// several references is deleted when the last strong reference goes; the count block itself goes
// when the last reference of any kind goes. The counts are plain integers: references belong to
// one thread.
#include <cstdint>
#include <utility>

namespace tovak {

struct PtrRefsData {
    int32_t m_use_count = 1; // strong references
    int32_t m_weak_count = 1; // all references, strong ones included
};

// The count block.
class PtrRefs : public PtrRefsData {
public:
    // Deletes the object.
    virtual void dispose() = 0;
    // Deletes the count block.
    virtual void destroy() { delete this; }
    virtual ~PtrRefs() = default;

    void add_ref()
    {
        ++m_use_count;
        ++m_weak_count;
    }
    // Gives up one strong reference: the object goes with the last one, the block with the last
    // reference of any kind.
    void release()
    {
        if (--m_use_count <= 0)
            dispose();
        release_weak();
    }
    void release_weak()
    {
        if (--m_weak_count <= 0)
            destroy();
    }
};

template <class T>
struct CheckedDeleter {
    void operator()(T* p) const
    {
        static_assert(sizeof(T) > 0, "deleting an incomplete type");
        delete p;
    }
};

template <class P, class D>
class PtrRefsImpl : public PtrRefs {
public:
    explicit PtrRefsImpl(P p) : m_ptr(p) { }
    void dispose() override
    {
        D()(m_ptr);
        m_ptr = nullptr;
    }
    P get() const { return m_ptr; }

private:
    P m_ptr;
};

template <class T>
class Refs {
public:
    using element_type = T;

    Refs() = default;
    // Takes ownership of `p` with a new count block (both counts 1); none for a null pointer.
    explicit Refs(T* p) { reset(p); }
    // Refers to `p` through an existing count block, adding one to both counts.
    Refs(T* p, PtrRefs* refs) { reset(p, refs); }
    Refs(const Refs& other) : m_ptr(other.m_ptr), m_refs(other.m_refs)
    {
        if (m_refs)
            m_refs->add_ref();
    }
    Refs(Refs&& other) noexcept : m_ptr(other.m_ptr), m_refs(other.m_refs)
    {
        other.m_ptr = nullptr;
        other.m_refs = nullptr;
    }
    template <class U>
    Refs(const Refs<U>& other) : m_ptr(other.get()), m_refs(other.refs())
    {
        if (m_refs)
            m_refs->add_ref();
    }
    ~Refs() { release(); }

    Refs& operator=(Refs other) noexcept
    {
        swap(other);
        return *this;
    }

    void swap(Refs& other) noexcept
    {
        std::swap(m_ptr, other.m_ptr);
        std::swap(m_refs, other.m_refs);
    }

    // Lets go of the object (see PtrRefs::release); the reference becomes empty.
    void release()
    {
        PtrRefs* refs = m_refs;
        m_ptr = nullptr;
        m_refs = nullptr;
        if (refs)
            refs->release();
    }

    // A new count block owning `p`.
    void reset(T* p = nullptr)
    {
        release();
        if (p) {
            m_refs = new PtrRefsImpl<T*, CheckedDeleter<T>>(p);
            m_ptr = p;
        }
    }

    // Refers to (`p`, `refs`): nothing changes when this already refers to `p`; otherwise the old
    // object is let go and both counts of `refs` grow by one. A non-null `p` without a block gets a
    // new block of its own.
    void reset(T* p, PtrRefs* refs)
    {
        if (p && p == m_ptr)
            return;
        release();
        if (!p)
            return;
        if (!refs) {
            reset(p);
            return;
        }
        refs->add_ref();
        m_ptr = p;
        m_refs = refs;
    }

    T* get() const { return m_ptr; }
    PtrRefs* refs() const { return m_refs; }
    T& operator*() const { return *m_ptr; }
    T* operator->() const { return m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    int32_t use_count() const { return m_refs ? m_refs->m_use_count : 0; }

    friend bool operator==(const Refs& a, const Refs& b) { return a.m_ptr == b.m_ptr; }

private:
    T* m_ptr = nullptr;
    PtrRefs* m_refs = nullptr;
};

} // namespace tovak
