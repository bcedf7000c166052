/*
 * Feeds arbitrary bytes to the object-stream readers and writes valid streams to start from. Both
 * sides share one framing: a kind byte, then the object in the form ReadRecord reads for that
 * kind, so a change to one side needs the same change to the other. What the records yield is
 * gathered in one Loaded until the input ends, which lets later records refer back to objects read
 * earlier. A failed stream ends the input, while a record rejected by its own reader is merely
 * skipped.
 */
#include "ObjectStreamFuzzTarget.h"

#include "library/Factory.h"
#include "library/Failure.h"
#include "library/IStream.h"
#include "library/MemBuf.h"
#include "library/OStream.h"
#include "library/Object.h"
#include "library/Refs.h"
#include "library/RefsIo.h"
#include "library/StreamValues.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <map>
#include <set>
#include <stdexcept>
#include <unordered_set>

namespace tovak::fuzz {
namespace {

struct Item : io::Object {
    int32_t value = 0;
    void write(io::OStream& s) const override { s.put32(value); }
    void read(io::IStream& s) override { s.get32(value); }
};

// Counted references that may run back to earlier rings or to the ring itself.
struct Ring : io::Object {
    int32_t id = 0;
    // May close a loop, and counted references alone never free a loop; whoever links rings has to
    // release one link of each cycle.
    Refs<Ring> next;
    void write(io::OStream& s) const override
    {
        s.put32(id);
        io::write_refs(s, next);
    }
    void read(io::IStream& s) override
    {
        s.get32(id);
        io::read_refs(s, next);
    }
};

struct Parent;
struct Child : io::Object {
    // Weak, so that a parent and its children do not keep each other alive.
    boost::weak_ptr<Parent> parent;
    void write(io::OStream& s) const override;
    void read(io::IStream& s) override;
};
struct Parent : io::Object {
    std::vector<boost::shared_ptr<Child>> children;
    void write(io::OStream& s) const override { s << children; }
    void read(io::IStream& s) override { s >> children; }
};
// Defined down here because Parent is only declared, not yet complete, where Child is defined.
void Child::write(io::OStream& s) const { io::write_weak(s, parent); }
void Child::read(io::IStream& s) { io::read_weak(s, parent); }

// A record whose reader rejects a negative value with an error of its own, after reading its item.
struct Holder : io::Object {
    int32_t value = 0;
    Refs<Item> item;
    void write(io::OStream& s) const override
    {
        s.put32(value);
        io::write_refs(s, item);
    }
    void read(io::IStream& s) override
    {
        s.get32(value);
        io::read_refs(s, item);
        // The check comes last so that the whole record has been consumed when it throws, leaving
        // the stream at the start of the next one.
        if (value < 0)
            throw std::runtime_error("negative value");
    }
};

Factory<Item> g_item("class tovak::fuzz::Item");
Factory<Ring> g_ring("class tovak::fuzz::Ring");
Factory<Parent> g_parent("class tovak::fuzz::Parent");
Factory<Child> g_child("class tovak::fuzz::Child");
Factory<Holder> g_holder("class tovak::fuzz::Holder");

// The values are the kind bytes in the stream, so reordering them changes what existing inputs
// mean. kKinds is the number of kinds and must stay last.
enum Kind : uint8_t { kRing, kParent, kItemMap, kHolder, kChildren, kRingList, kKinds };

// What one input read: released at the end, rings' cycles broken first.
struct Loaded {
    std::vector<Refs<Ring>> rings;
    std::vector<boost::shared_ptr<Parent>> parents;
    std::vector<std::map<int32_t, Refs<Item>>> maps;
    std::vector<Refs<Holder>> holders;
    std::vector<boost::weak_ptr<Child>> children;

    ~Loaded()
    {
        // Works in two passes, because releasing a link during the walk would cut the path to the
        // rings behind it. This list holds a reference to each ring found, so none dies before its
        // link is cleared.
        std::vector<Refs<Ring>> all;
        std::unordered_set<const Ring*> seen;
        for (const Refs<Ring>& start : rings) {
            // Stops at an empty reference or at a ring already seen: from x in the loop x, y, x it
            // collects x and y, then ends. Chains that join an earlier one are not walked twice.
            for (Refs<Ring> ring = start; ring && seen.insert(ring.get()).second; ring = ring->next)
                all.push_back(ring);
        }
        for (Refs<Ring>& ring : all)
            ring->next.release();
    }
};

void ReadRecord(io::IStream& in, uint8_t kind, Loaded& loaded)
{
    // The remainder maps every byte to a kind, so no input is wasted on an unknown one: 8 % 6 = 2
    // reads an item map.
    switch (kind % kKinds) {
    case kRing:
        // The slot is added before the read, so whatever the reader has stored in it when it
        // throws still belongs to Loaded and is released with the rest.
        loaded.rings.emplace_back();
        io::read_refs(in, loaded.rings.back());
        break;
    case kParent:
        loaded.parents.emplace_back();
        io::read_shared(in, loaded.parents.back());
        break;
    case kItemMap:
        loaded.maps.emplace_back();
        in >> loaded.maps.back();
        break;
    case kHolder:
        loaded.holders.emplace_back();
        io::read_refs(in, loaded.holders.back());
        break;
    case kChildren:
        loaded.children.emplace_back();
        // Loaded keeps only a weak pointer here, so the child lives on only while something else,
        // such as a loaded parent, owns it.
        io::read_weak(in, loaded.children.back());
        break;
    case kRingList: {
        std::vector<Refs<Ring>> list;
        in >> list;
        loaded.rings.insert(loaded.rings.end(), list.begin(), list.end());
        break;
    }
    }
}

} // namespace

void ReadObjectStream(const uint8_t* data, size_t size)
{
    io::MemBuf buffer;
    buffer.sputn(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Loaded loaded;
    io::IStream in(&buffer);
    // The cap of 16 records bounds the work one input can cause; a stream that fails or runs out
    // of bytes ends the loop sooner.
    for (int record = 0; record < 16 && in.good() && in.bytes_left() > 0; ++record) {
        try {
            uint8_t kind = 0;
            in.get8(kind);
            ReadRecord(in, kind, loaded);
        } catch (const io::Failure&) {
            break; // the stream is failed: the loader gives the file up
        } catch (const std::runtime_error&) {
            // A record the loader skips; it reads on.
        }
    }
}

std::vector<std::string> SeedStreams()
{
    std::vector<std::string> seeds;
    auto stream = [&](auto write) {
        io::MemBuf buffer;
        {
            // The inner scope ends the output stream before the bytes are copied out of its
            // buffer.
            io::OStream out(&buffer);
            write(out);
        }
        // The size is passed along because the bytes may contain zeros, which would otherwise end
        // the string early.
        seeds.emplace_back(buffer.data(), buffer.size());
    };
    auto ring = [](int32_t id) {
        Refs<Ring> r(new Ring);
        r->id = id;
        return r;
    };
    auto item = [](int32_t value) {
        Refs<Item> i(new Item);
        i->value = value;
        return i;
    };
    // A cycle, a ring holding itself, and a list sharing them.
    stream([&](io::OStream& out) {
        Refs<Ring> x = ring(1), y = ring(2), self = ring(3);
        x->next = y;
        y->next = x;
        self->next = self;
        out.put8(kRing);
        io::write_refs(out, x);
        out.put8(kRing);
        io::write_refs(out, self);
        out.put8(kRingList);
        // All three rings were already written by the two records before, x and y through the
        // cycle, so the list refers back to known objects.
        out << std::vector<Refs<Ring>>{y, self, x};
        // One cut is enough for the pair: y is then held only by the local variable, and when it
        // goes it drops its reference to x.
        x->next.release();
        self->next.release();
    });
    // A parent whose children point back to it, then one of the children by a weak pointer.
    stream([&](io::OStream& out) {
        auto parent = boost::shared_ptr<Parent>(new Parent);
        for (int i = 0; i < 2; ++i) {
            parent->children.push_back(boost::shared_ptr<Child>(new Child));
            parent->children.back()->parent = parent;
        }
        out.put8(kParent);
        io::write_shared(out, parent);
        out.put8(kChildren);
        // This child was already written as part of its parent, so the weak pointer leads back to
        // an object the stream knows.
        io::write_weak(out, boost::weak_ptr<Child>(parent->children[1]));
        parent->children.clear();
    });
    // Maps sharing items with records, and a record its reader rejects.
    stream([&](io::OStream& out) {
        Refs<Item> a = item(10), b = item(11);
        out.put8(kItemMap);
        out << std::map<int32_t, Refs<Item>>{{1, a}, {2, a}, {3, b}};
        Refs<Holder> fine(new Holder), rejected(new Holder);
        fine->item = b;
        // The negative value makes Holder's reader throw, and the valid holder written after it
        // shows whether reading goes on past the skipped record.
        rejected->value = -1;
        rejected->item = item(12);
        out.put8(kHolder);
        io::write_refs(out, rejected);
        out.put8(kHolder);
        io::write_refs(out, fine);
        out.put8(kItemMap);
        // Item 12 first appears inside the rejected record, so this map depends on objects from a
        // skipped record staying known to the stream.
        out << std::map<int32_t, Refs<Item>>{{4, rejected->item}, {5, a}};
    });
    return seeds;
}

} // namespace tovak::fuzz
