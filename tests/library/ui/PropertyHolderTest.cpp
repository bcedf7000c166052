// Property holders: text forms of points and colours, typed updaters, subscriptions, and the
// move of a group from the language manager to the common one.
#include "library/ui/PropertyText.h"
#include "library/ui/UiPropertyHolder.h"
#include "library/ui/UiPropertyManager.h"

#include <gtest/gtest.h>

#include <locale>
#include <random>
#include <string>
#include <vector>

namespace {

namespace props = tovak::properties;
using Engine::Color;
using tovak::math::Dimensions2;
using tovak::math::Point2;
using tovak::ui::UiPropertyHolder;
using tovak::ui::UiPropertyManager;

// Colours are compared as text, so a failed check prints the four components.
std::string Text(const Color& c) { return tovak::ui::format_color(c); }

TEST(PropertyText, PointsAndColoursReadOnlyTheirOwnCounts)
{
    // A point needs exactly two numbers and a colour three or four, and each parser falls back
    // when the count does not fit. "3; 4; 5" therefore gives the point (0, 0) but the colour 3, 4,
    // 5 with alpha filled in as 255, while "3; 4" gives the point and leaves the colour at opaque
    // black.
    const struct {
        const char* text;
        Point2<int> point;
        Color color;
    } cases[] = {
        {"3; 4", {3, 4}, {0, 0, 0, 255}},
        {"3;4", {3, 4}, {0, 0, 0, 255}},
        {" -1 ;2", {-1, 2}, {0, 0, 0, 255}},
        {"3; 4; 5", {0, 0}, {3, 4, 5, 255}},
        {"10; 20; 30; 40", {0, 0}, {10, 20, 30, 40}},
        {"1; 2; 3; 4; 5", {0, 0}, {0, 0, 0, 255}},
        {"3 4", {0, 0}, {0, 0, 0, 255}}, // the "4" is taken as the separator
        {"7", {0, 0}, {0, 0, 0, 255}},
        {"x; 1", {0, 0}, {0, 0, 0, 255}},
        {"", {0, 0}, {0, 0, 0, 255}},
    };
    for (const auto& c : cases) {
        // Both parsers read each row, so a row that suits one of them also checks the fallback of
        // the other.
        EXPECT_EQ(tovak::ui::parse_point(c.text), c.point) << c.text;
        EXPECT_EQ(Text(tovak::ui::parse_color(c.text)), Text(c.color)) << c.text;
    }
    EXPECT_EQ(tovak::ui::format_point({3, -4}), "3; -4");
    EXPECT_EQ(Text(Color(255, 0, 0, 255)), "255; 0; 0; 255");
}

// No expected lists are written out: the stream reader is the reference and the other reader has
// to agree with it. Two of the texts hold an octal escape followed by the digit 2. Such an escape
// takes at most three digits, so "\2002" is one byte and then a 2. The text with the zero byte
// needs its explicit length of 4, since a plain C string would end at that byte.
TEST(PropertyText, IntegerListsReadAsTheClassicStreamReadsThem)
{
    // Signs, blanks, any separator, numbers at and past the int's edges, and texts made at random
    // of the characters that matter.
    std::vector<std::string> texts = {"", " ", "1", "+1", "-1", "- 1", "+", "-", "--1", "1-2", "1 2 3", "1;;2", "1; 2;",
        "1;\t\n2", "\v\f\r7", "0x10", "1.5; 2", "007; 08", "123456789", "-123456789", "1234567890", "2147483647",
        "2147483648", "-2147483648", "-2147483649", "99999999999999999999; 1", "000000000000012; 3", "1;\2002",
        std::string("1;\0002", 4), "255; 255; 255; 255"};
    // The fixed seed makes each run produce the same texts, so a failure can be repeated.
    std::mt19937 random(7);
    // The digit 9 stands here four times, which makes large values, and so overflow, more likely.
    const std::string alphabet = "0123456789999+- ;,.\tx";
    for (int k = 0; k < 20000; ++k) {
        // Lengths run from 0 to 23, so the empty text comes up and there is room for numbers far
        // past an int.
        std::string text(random() % 24, ' ');
        for (char& c : text)
            c = alphabet[random() % alphabet.size()];
        texts.push_back(text);
    }
    for (const std::string& text : texts)
        EXPECT_EQ(tovak::ui::read_int_list(text), tovak::ui::read_int_list_by_stream(text)) << '"' << text << '"';
}

// Records each setter call as text. The setters differ in their parameter type, and that type
// decides which form of text an updater accepts.
struct Target {
    std::vector<std::string> calls;
    void move(const Point2<int>& p) { calls.push_back("move " + tovak::ui::format_point(p)); }
    // Reuses the point format, so a size of 10 by 20 is recorded as "size 10; 20".
    void size(const Dimensions2<int>& d) { calls.push_back("size " + tovak::ui::format_point({d.width, d.height})); }
    void tint(const Color& c) { calls.push_back("tint " + Text(c)); }
    void font(const std::string& name) { calls.push_back("font " + name); }
};

TEST(PropertyText, UpdatersCallTheirSetterOnlyWithATextOfTheirForm)
{
    // The updaters keep this object's address, so it has to live as long as they are used.
    Target target;
    const auto move = props::make_value_updater(&Target::move, &target);
    const auto size = props::make_value_updater(&Target::size, &target);
    const auto tint = props::make_value_updater(&Target::tint, &target);
    const auto font = props::make_value_updater(&Target::font, &target);
    // Two numbers reach move and size, three or more reach tint, and font takes any text, the
    // empty one included. With five numbers tint gets the first four, unlike parse_color, which
    // falls back to opaque black for the same count.
    for (const char* text : {"10; 20", "10; 20; 30", "1;2;3;4;5", "", "big"}) {
        move->update(text);
        size->update(text);
        tint->update(text);
        font->update(text);
    }
    // The order is that of the loop: for each text move, size, tint, font, with the refused calls
    // left out.
    EXPECT_EQ(target.calls,
        (std::vector<std::string>{"move 10; 20", "size 10; 20", "font 10; 20", "tint 10; 20; 30; 255",
            "font 10; 20; 30", "tint 1; 2; 3; 4", "font 1;2;3;4;5", "font ", "font big"}));
}

// The two managers of the layer, registered for one test.
class PropertyHolderTest : public ::testing::Test {
protected:
    // The managers are members, so they are fully built before this body hands out their
    // addresses.
    PropertyHolderTest()
    {
        tovak::ui::set_common_property_manager(&common);
        tovak::ui::set_language_property_manager(&language);
    }
    // The body of a destructor runs before the members are destroyed, so the registered pointers
    // are cleared while both managers still exist.
    ~PropertyHolderTest() override
    {
        tovak::ui::set_common_property_manager(nullptr);
        tovak::ui::set_language_property_manager(nullptr);
    }
    std::string stored(props::PropertyManager& manager, const std::string& group, const std::string& name)
    {
        auto found = manager.find_group(group);
        auto property = found ? found->find(name) : props::PropertyPtr();
        return property ? property->value() : "<none>";
    }

    // Holders made in a test body are gone before these members are destroyed.
    UiPropertyManager common, language;
};

TEST_F(PropertyHolderTest, NewPropertiesStoreTheirDefaultsAndStoredTextsWin)
{
    // The second argument picks the manager: false for the language one, true for the common one.
    UiPropertyHolder holder("menu/play", false);
    EXPECT_EQ(holder.manager(), &language);
    EXPECT_TRUE(language.modified()) << "the group was made";
    // Nothing is stored yet, so the default is returned and also written to the group as text,
    // which the next check reads back.
    EXPECT_EQ(holder.point_value("position", {3, 4}), Point2<int>(3, 4));
    EXPECT_EQ(stored(language, "menu/play", "position"), "3; 4");
    EXPECT_EQ(Text(holder.color_value("color", Color(255, 0, 0, 255))), "255; 0; 0; 255");
    EXPECT_EQ(stored(language, "menu/play", "color"), "255; 0; 0; 255");

    // The default applies where no text is stored, not where the text is unreadable. Three numbers
    // are no point, so the result is (0, 0) and not (1, 1).
    holder.group()->find("position")->set_value("3; 4; 5");
    EXPECT_EQ(holder.point_value("position", {1, 1}), Point2<int>(0, 0));
    // The missing alpha becomes 255 and is not taken from the default's 1.
    holder.group()->add("tint", "10; 20; 30");
    EXPECT_EQ(Text(holder.color_value("tint", Color(1, 1, 1, 1))), "10; 20; 30; 255");

    // The updater gets the stored text once during the call, then every change.
    Target target;
    holder.group()->find("position")->set_value("7;8");
    // The value comes back exactly as stored, "7;8", while the updater parses it first, so the
    // setter's record reads "7; 8".
    EXPECT_EQ(holder.value("position", "0; 0", props::make_value_updater(&Target::move, &target)), "7;8");
    EXPECT_EQ(target.calls, (std::vector<std::string>{"move 7; 8"}));
    holder.group()->find("position")->set_value("9; 10");
    EXPECT_EQ(target.calls.back(), "move 9; 10");
    EXPECT_EQ(target.calls.size(), 2u);
    language.set_modified(false);
}

// Writes a comma for the decimal point, as some desktops' locales do.
struct CommaPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST_F(PropertyHolderTest, FloatValuesIgnoreTheLocale)
{
    // The new locale owns the facet and deletes it, so no delete is needed here. The call returns
    // the previous global locale for restoring at the end.
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
    UiPropertyHolder holder("hud", true);
    // A default is stored with six significant digits and the result is read back from that text,
    // so 1234567 is stored as "1.23457e+06" and returned as 1234570. A leading number is enough,
    // as in "1.5px", and a stored text without one gives 0, not the default 9.
    const struct {
        const char* stored; // null: the default is stored
        float default_value;
        const char* text;
        float value;
    } cases[] = {
        {nullptr, 0.5f, "0.5", 0.5f},
        {nullptr, 1.0f / 3, "0.333333", 0.333333f},
        {nullptr, 1234567.0f, "1.23457e+06", 1234570.0f},
        {"1.5px", 9.0f, "1.5px", 1.5f},
        {" -2.25", 9.0f, " -2.25", -2.25f},
        {"abc", 9.0f, "abc", 0.0f},
        {"", 9.0f, "", 0.0f},
        // One sign only, as the C library reads it.
        {"--5", 9.0f, "--5", 0.0f},
        {"+-5", 9.0f, "+-5", 0.0f},
        {"-+5", 9.0f, "-+5", 0.0f},
        {"+5", 9.0f, "+5", 5.0f},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each row has its own property name, because a text stored by one row would win over the
        // default of the next.
        const std::string name = "f" + std::to_string(n++);
        if (c.stored)
            holder.group()->add(name, c.stored);
        EXPECT_FLOAT_EQ(holder.float_value(name, c.default_value), c.value) << name;
        EXPECT_EQ(stored(common, "hud", name), c.text) << name;
    }
    // The checks above are EXPECTs, which do not leave the function, so the locale is restored
    // even after one fails. Otherwise the comma would carry over into later tests.
    std::locale::global(before);
    common.set_modified(false);
}

TEST_F(PropertyHolderTest, ADestroyedHolderTakesOnlyItsOwnUpdaters)
{
    Target first, second;
    // Held by pointer so that the test can destroy it after its group has been removed.
    auto kept = std::make_unique<UiPropertyHolder>("button", false);
    {
        UiPropertyHolder going("button", false);
        kept->value("font", "a", props::make_value_updater(&Target::font, &first));
        going.value("font", "a", props::make_value_updater(&Target::font, &second));
        // The same setter and target subscribed twice count as two updaters, which with the one of
        // the other holder makes three.
        going.value("font", "a", props::make_value_updater(&Target::font, &second));
        EXPECT_EQ(kept->group()->updater_count("font"), 3u);
        EXPECT_EQ(language.holders().size(), 2u);
    }
    EXPECT_EQ(language.holders().size(), 1u);
    // The inner holder is gone, so the change reaches first alone. The two "font a" of second come
    // from the calls made while subscribing.
    kept->group()->find("font")->set_value("b");
    EXPECT_EQ(first.calls, (std::vector<std::string>{"font a", "font b"}));
    EXPECT_EQ(second.calls, (std::vector<std::string>{"font a", "font a"}));

    // Once its group is removed a holder gives its defaults and only unregisters when it goes.
    language.remove_group("button");
    EXPECT_EQ(kept->group(), nullptr);
    EXPECT_EQ(kept->value("font", "dflt"), "dflt");
    EXPECT_EQ(kept->point_value("p", {5, 6}), Point2<int>(5, 6));
    kept.reset();
    EXPECT_TRUE(language.holders().empty());
    language.set_modified(false);
}

TEST_F(PropertyHolderTest, ACommonHolderMovesALanguageOnlyGroupToTheCommonManager)
{
    auto only_language = language.create_group("menu/main");
    only_language->add("position", "1; 2");
    only_language->add("color", "1; 2; 3; 4");
    // This holder is attached before the move, to show what happens to holders of a group that
    // leaves its manager.
    UiPropertyHolder on_language("menu/main", false);

    // Constructing the common holder is what moves the group; no other call is needed.
    UiPropertyHolder holder("menu/main", true);
    EXPECT_EQ(holder.manager(), &common);
    EXPECT_EQ(language.find_group("menu/main"), nullptr);
    EXPECT_EQ(on_language.group(), nullptr) << "the moved group's holders let go of it";
    std::vector<std::string> order;
    // "position" was added before "color", the reverse of alphabetical order, so the check tells a
    // kept order from a sorted one.
    for (const auto& property : common.find_group("menu/main")->ordered())
        order.push_back(property->name() + "=" + property->value());
    EXPECT_EQ(order, (std::vector<std::string>{"position=1; 2", "color=1; 2; 3; 4"}));
    EXPECT_EQ(holder.point_value("position", {0, 0}), Point2<int>(1, 2));

    // A group in both managers stays where it is; the common one is used.
    language.create_group("both")->add("v", "language");
    common.create_group("both")->add("v", "common");
    UiPropertyHolder both("both", true);
    EXPECT_EQ(both.value("v", ""), "common");
    EXPECT_EQ(stored(language, "both", "v"), "language");
    common.set_modified(false);
    language.set_modified(false);
}

} // namespace
