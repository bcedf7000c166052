#pragma once
// References from one level object (or the game) to another in object streams. Every level object
// of a saved game is read as an Obj the first time the stream meets it (the objects list, or a
// reference nested in another object's body), so every later reference to it must be read as an
// Obj too; the object read is then taken as the class the member holds.
#include "library/RefsIo.h"
#include "logic/Obj.h"

#include <boost/weak_ptr.hpp>

namespace tovak::brakken::logic {

// A weak reference written by io::write_weak; an object of another class fails the stream.
template <class T>
bool read_obj_ref(io::IStream& stream, boost::weak_ptr<T>& target)
{
    boost::weak_ptr<Obj> read;
    io::read_weak(stream, read);
    boost::shared_ptr<Obj> obj = read.lock();
    boost::shared_ptr<T> cast = boost::dynamic_pointer_cast<T>(obj);
    if (obj && !cast) {
        stream.fail("A level object reference names an object of another class.");
        return false;
    }
    target = cast;
    return stream.good();
}

} // namespace tovak::brakken::logic
