#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <set>
#include <string>
#include <vector>

#include "library/MemBuf.h"
#include "library/StreamValues.h"

namespace io = tovak::io;

TEST(StreamSequences, SequencesOfEveryKindRoundTripAndReplaceTheTarget) {
  io::MemBuf buffer;
  io::OStream out(&buffer);
  const std::list<int32_t> numbers{3, -1, 7};
  const std::set<std::string> names{"b", "a", ""};
  const std::vector<std::list<int32_t>> nested{{1, 2}, {}, {5}};
  const std::vector<bool> bits{true, false, false, true};
  const std::vector<int8_t> small{-5, 127, -128};
  const std::vector<char> letters{'a', '\xE9'};
  const std::vector<int64_t> wide{-3, INT64_MIN};
  out << numbers << names << nested << bits << small << letters << wide;

  io::IStream in(&buffer);
  std::list<int32_t> numbers2{9, 9};
  std::set<std::string> names2{"stale"};
  std::vector<std::list<int32_t>> nested2{{8}};
  std::vector<bool> bits2{false};
  std::vector<int8_t> small2;
  std::vector<char> letters2;
  std::vector<int64_t> wide2;
  in >> numbers2 >> names2 >> nested2 >> bits2 >> small2 >> letters2 >> wide2;
  EXPECT_TRUE(in.good());
  EXPECT_EQ(numbers2, numbers);
  EXPECT_EQ(names2, names);
  EXPECT_EQ(nested2, nested);
  EXPECT_EQ(bits2, bits);
  EXPECT_EQ(small2, small);
  EXPECT_EQ(letters2, letters);
  EXPECT_EQ(wide2, wide);
}

TEST(StreamSequences, EscapedCountsAndTruncatedSequences) {
  // The count -2 is followed by the real count; a sequence cut short keeps what was read before the cut.
  io::MemBuf buffer;
  io::OStream out(&buffer);
  out.put32(static_cast<uint32_t>(-2));
  out.put32(2u);
  out.write_string("y");
  out.write_string("x");
  out.put32(3u);
  out.put32(10u);
  out.put32(20u);

  io::IStream in(&buffer);
  in.exceptions(0);
  std::set<std::string> names;
  EXPECT_TRUE(io::read_value(in, names));
  EXPECT_EQ(names, (std::set<std::string>{"x", "y"}));
  std::vector<int32_t> numbers{1};
  EXPECT_FALSE(io::read_value(in, numbers));
  EXPECT_EQ(numbers, (std::vector<int32_t>{10, 20}));
  EXPECT_FALSE(in.good());
}
