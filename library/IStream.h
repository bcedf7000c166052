#pragma once
// The input object stream: the reading side of OStream. Every count, length and size read is
// checked against what its field allows and against the bytes left, so a damaged file fails the
// stream (raising Failure when the mask covers it) instead of overrunning or allocating wildly.
#include <cstdint>
#include <memory>
#include <string>

#include "library/Stream.h"

namespace tovak {
class AbstractFactory;
}

namespace tovak::io {

class Object;
class Registry1;

class IStream : public virtual Stream {
 public:
  // Objects read inside the bodies of others: deeper nesting fails the stream.
  static constexpr int kMaxObjectNesting = 1000;

  explicit IStream(std::streambuf* buffer, Registry* registry = nullptr);
  ~IStream() override;

  // Each answers true when the value was read; the target is untouched otherwise.
  bool get8(uint8_t& value);
  bool get32(uint32_t& value);
  bool get32(int32_t& value);
  bool get32(float& value);
  bool get64(uint64_t& value);
  bool get64(double& value);
  bool read(void* bytes, size_t count);
  // int32 length (-1 and 0 read as empty), then the bytes.
  bool read_string(std::string& text);

  // The object at this place of the stream: made by `factory` or the factory named in the stream,
  // or an earlier object for a back-reference; none for null and for skipped objects.
  Object* read_object(AbstractFactory* factory = nullptr);
  // A shared raw block: made by `factory`, or allocated with the current Allocator.
  void* read_raw_object(AbstractFactory* factory = nullptr);
  // Whether the last read_object made a new object (not null, not a back-reference), and its
  // identity.
  bool last_object_new() const { return m_last_object_new; }
  uint32_t last_object_identity() const { return m_last_object_identity; }
  bool last_raw_object_new() const { return m_last_raw_new; }

  // Reads a container count: -2 is followed by the real count; a negative count or one larger
  // than the bytes left fails the stream. `minimum_element_size` bytes at least per element.
  bool read_count(int32_t& count, size_t minimum_element_size = 1);
  // An upper bound of the bytes left (large when unknown).
  int64_t bytes_left();
  // Fails the stream with a message naming what was wrong.
  void fail(const char* message);

  void read_header();
  int32_t header_length() const { return m_header_length; }

  int64_t tellg();
  bool seekg(int64_t position);

 protected:
  IStream();
  void drop_legacy_registry();

 private:
  bool get_bytes(void* bytes, size_t count);
  bool skip_body(int32_t length);

  std::unique_ptr<Registry1> m_legacy_registry;
  int32_t m_header_length = 0;
  bool m_last_object_new = false;
  uint32_t m_last_object_identity = 0;
  bool m_last_raw_new = false;
  int m_depth = 0;  // objects being read
};

}  // namespace tovak::io
