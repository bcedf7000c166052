#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StreamTestSupport.h"
#include "library/Failure.h"
#include "library/MemBuf.h"

namespace io = tovak::io;
using tovak::test::Bytes;

namespace {

// An object whose body is one object reference: a chain of them nests one inside the other.
struct Link : io::Object {
  io::Object* next = nullptr;
  ~Link() override { delete next; }
  void write(io::OStream& s) const override { s.write_object(next); }
  void read(io::IStream& s) override { next = s.read_object(); }
};
tovak::Factory<Link> g_link_factory("class tovak::test::Link");

// `depth` links, each inside the body of the one before.
std::string chain(int depth) {
  const std::string name = "class tovak::test::Link";
  std::vector<int32_t> lengths(depth);
  int64_t body = 4;  // the innermost null reference
  for (int k = depth - 1; k >= 0; --k) {
    lengths[k] = static_cast<int32_t>(body);
    body = 4 + (k == 0 ? 8 + static_cast<int64_t>(name.size()) : 4) + 4 + body;
  }
  Bytes bytes;
  for (int k = 0; k < depth; ++k) {
    bytes.i32(k + 2);
    if (k == 0) {
      bytes.i32(0).text(name);
    } else {
      bytes.i32(1);
    }
    bytes.i32(lengths[k]);
  }
  bytes.i32(0);
  return bytes.data;
}

TEST(ObjectNesting, DeepNestingFailsTheStreamInsteadOfTheStack) {
  const int limit = io::IStream::kMaxObjectNesting;
  struct Case {
    int depth;
    bool fails;
  };
  const Case cases[] = {{limit, false}, {limit + 1, true}, {100000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    std::string bytes = chain(c.depth);
    io::MemBuf buffer;
    io::OStream out(&buffer);
    out.write(bytes.data(), bytes.size());
    io::IStream in(&buffer);
    std::string failure;
    io::Object* read = nullptr;
    try {
      read = in.read_object();
    } catch (const io::Failure& e) {
      failure = e.what();
    }
    if (c.fails) {
      EXPECT_NE(failure.find("Objects nested deeper than " + std::to_string(limit) + " levels."), std::string::npos)
          << failure;
      EXPECT_EQ(read, nullptr);
    } else {
      EXPECT_EQ(failure, "");
      int depth = 0;
      for (auto* link = dynamic_cast<Link*>(read); link; link = dynamic_cast<Link*>(link->next)) ++depth;
      EXPECT_EQ(depth, c.depth);
    }
    delete read;
  }
}

}  // namespace
