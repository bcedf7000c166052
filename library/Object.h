#pragma once
// The base of every class kept in object streams: `write` emits the object's body, `read`
// consumes the same bytes into a freshly created object.

namespace tovak::io {

class OStream;
class IStream;

class Object {
public:
    virtual void write(OStream& stream) const = 0;
    virtual void read(IStream& stream) = 0;
    virtual ~Object() = default;
};

} // namespace tovak::io
