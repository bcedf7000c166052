// The attribute map of an XML item: whatever order the names come in, it keeps them in plain
// 16-bit order, finds each, and stores a name given again once.
#include "engine/resources/XMLElement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using Engine::XMLAttributes;

TEST(XMLAttributes, NamesKeepPlainOrderWhateverOrderTheyCome)
{
    const std::vector<std::vector<std::wstring>> sets = {
        {L"name", L"x", L"y", L"image", L"takeable", L"rows", L"junction"},
        {L"a", L"ab", L"abc", L"b", L"", L"aa", L"ba"}, // shared first units, prefixes, an empty name
        {L"\xFF01z", L"z", L"\x00E9t\x00E9", L"Z", L"\xFF01a", L"0", L"\x1F600"}, // units past 0x7F
    };
    for (const std::vector<std::wstring>& names : sets) {
        std::vector<std::wstring> sorted = names;
        std::sort(sorted.begin(), sorted.end());
        std::vector<std::wstring> order = names;
        for (int turn = 0; turn < 3; ++turn) {
            SCOPED_TRACE(order.front() + L" first");
            XMLAttributes attributes;
            for (const std::wstring& name : order)
                EXPECT_TRUE(attributes.insert_or_assign(name, name + L"=1"));
            // Given again, a name keeps its one place and takes the new value.
            EXPECT_FALSE(attributes.insert_or_assign(order.back(), L"again"));
            std::vector<std::wstring> seen;
            for (const auto& pair : attributes)
                seen.push_back(pair.first);
            EXPECT_EQ(seen, sorted);
            for (const std::wstring& name : order) {
                auto found = attributes.find(name);
                ASSERT_NE(found, attributes.end());
                EXPECT_EQ(found->second, name == order.back() ? L"again" : name + L"=1");
            }
            EXPECT_EQ(attributes.find(L"missing"), attributes.end());
            std::reverse(order.begin(), order.end());
            std::rotate(order.begin(), order.begin() + 1, order.end());
        }
    }
}

TEST(XMLAttributes, ManyNamesAreFoundAndOrderedAsFewAre)
{
    // Past a handful of names the search halves instead of walking: names sharing first units,
    // prefixes of each other, an empty one, units past one byte.
    std::vector<std::wstring> names = {L""};
    for (int i = 0; i < 150; ++i)
        names.push_back(std::wstring(1, static_cast<wchar_t>(L'a' + i % 5)) + std::to_wstring(i * 7919 % 1000));
    for (wchar_t unit : {L'\x00E9', L'\x0410', L'\xFFFF', L'a'})
        names.push_back(std::wstring(1, unit));
    std::vector<std::wstring> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    XMLAttributes attributes;
    for (const std::wstring& name : names)
        EXPECT_TRUE(attributes.insert_or_assign(name, L"v" + name));
    for (const std::wstring& name : names) {
        EXPECT_FALSE(attributes.insert_or_assign(name, L"w" + name));
        attributes[name] += L"!";
    }
    std::vector<std::wstring> seen;
    for (const auto& [name, value] : attributes) {
        seen.push_back(name);
        EXPECT_EQ(value, L"w" + name + L"!");
    }
    EXPECT_EQ(seen, sorted);
    EXPECT_EQ(attributes.size(), names.size());
    for (const wchar_t* missing : {L"a1000", L"b", L"\x0411", L"\xFFFF\xFFFF"})
        EXPECT_EQ(attributes.count(missing), 0u);
    // Inserted through operator[], empty.
    EXPECT_TRUE(attributes[L"b"].empty());
    EXPECT_EQ(attributes.size(), names.size() + 1);
    // Emptied, the map takes new names in the slots it keeps.
    attributes.clear();
    EXPECT_TRUE(attributes.empty());
    EXPECT_EQ(attributes.find(names[3]), attributes.end());
    EXPECT_TRUE(attributes.insert_or_assign(L"k", L"1"));
    EXPECT_EQ(attributes.begin()->first, L"k");
    EXPECT_EQ(attributes.begin()->second, L"1");
}
