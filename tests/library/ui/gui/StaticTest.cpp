// Statics: the text's skin reading and typing animation, and the image's sources and size.
#include "library/ui/gui/StaticImage.h"
#include "library/ui/gui/StaticText.h"
#include "library/ui/gui/TextSpot.h"
#include "tests/library/ui/gui/GuiFixture.h"

namespace {

using namespace tovak::ui;

using StaticTest = guitest::GuiTest;

// The title names its font by id, the plain node names none, and the broken node names one that is
// not registered.
const char* const kStaticSkin = "<menu>"
                                "<title dimensions=\"100; 30\" color=\"1; 2; 3\"><font id=\"title_font\"/></title>"
                                "<plain dimensions=\"50; 20\"/>"
                                "<broken dimensions=\"50; 20\"><font id=\"no_such_font\"/></broken>"
                                "<picture position=\"5; 5\" dimensions=\"4; 4\"/>"
                                "</menu>";

TEST_F(StaticTest, TextsFontsAndColoursComeFromTheSkin)
{
    Engine::TestFont* title_font = mResources.AddFont("title_font");
    Engine::TestFont* own_font = mResources.AddFont("menu/plain/font");
    // The second document supplies texts by the same path as the skin. It has an entry for the
    // title alone.
    MakeSkin(kStaticSkin, "<menu><title>Hello</title></menu>");
    Control root;
    StaticText title(root, "menu/title");
    EXPECT_EQ(title.text(), L"Hello");
    EXPECT_EQ(title.dimensions(), Size(100, 30));
    EXPECT_EQ(title.spot().dimensions(), Size(100, 30));
    EXPECT_EQ(title.spot().font(), title_font);

    StaticText plain(root, "menu/plain"); // no text: the path shows
    EXPECT_EQ(plain.text(), L"menu/plain");
    EXPECT_EQ(plain.spot().font(), own_font); // a resource named after the node

    std::unique_ptr<StaticText> broken;
    // A font id that cannot be found must not stop the control from being built; it just has no
    // font.
    EXPECT_NO_THROW(broken = std::make_unique<StaticText>(root, "menu/broken"));
    EXPECT_EQ(broken->spot().font(), nullptr);

    Engine::MemoryImage target;
    target.Create(100, 30);
    Engine::Graphics g(&target);
    title.draw_at(g, 0, 0);
    ASSERT_EQ(title_font->mDrawCalls.size(), 1u);
    EXPECT_EQ(title_font->mDrawCalls[0].mColor, Engine::Color(1, 2, 3).ToInt());
    // A later resize must reach the text spot too, not only the size read at construction.
    title.set_dimensions({40, 5});
    EXPECT_EQ(title.spot().dimensions(), Size(40, 5));
}

TEST_F(StaticTest, TypingShowsCharactersStepByStep)
{
    Engine::TestFont font;
    StaticText text;
    text.set_font(&font);
    text.set_dimensions({200, 20});
    text.set_text(L"abcdefghij");
    // Two characters appear every 0.1 seconds.
    text.set_typing(2, 0.1f);
    text.advance_typing(0.25f); // two whole steps and half of the third
    Engine::MemoryImage target;
    target.Create(200, 20);
    Engine::Graphics g(&target);
    text.draw_at(g, 0, 0);
    // The finished characters and the pair still fading in are drawn by separate calls, because
    // they differ in alpha. Half of 255 is cut to 127.
    ASSERT_EQ(font.mDrawCalls.size(), 2u);
    EXPECT_EQ(font.mDrawCalls[0].mText, L"abcd");
    EXPECT_EQ(font.mDrawCalls[1].mText, L"ef");
    EXPECT_EQ(font.mDrawCalls[1].mColor >> 24, 127u); // half faded

    // A new text starts again from nothing.
    font.mDrawCalls.clear();
    text.set_text(L"xyz");
    text.draw_at(g, 0, 0);
    ASSERT_EQ(font.mDrawCalls.size(), 1u);
    // No time has passed since the new text, so its first characters are drawn fully transparent.
    EXPECT_EQ(font.mDrawCalls[0].mColor >> 24, 0u);

    // Switched off (also by a negative step time), the count stays until the next text.
    for (const float off : {0.0f, -1.0f}) {
        text.set_typing(2, 0.1f);
        // One and a half steps show "xy" in full and "z" half faded, hence two calls. Switching
        // typing on must restart the count: in the second round the time would otherwise add up to
        // 0.3 s and show all three characters at once.
        text.advance_typing(0.15f);
        text.set_typing(2, off);
        // With typing off, these five seconds must not move the count on.
        text.advance_typing(5.0f);
        font.mDrawCalls.clear();
        text.draw_at(g, 0, 0);
        ASSERT_EQ(font.mDrawCalls.size(), 2u) << off;
        EXPECT_EQ(font.mDrawCalls[0].mText, L"xy");
    }
    // With typing off a new text appears whole, in a single call.
    text.set_text(L"whole");
    font.mDrawCalls.clear();
    text.draw_at(g, 0, 0);
    ASSERT_EQ(font.mDrawCalls.size(), 1u);
    EXPECT_EQ(font.mDrawCalls[0].mText, L"whole");
}

TEST_F(StaticTest, TypingCountsStepsBeyondTheFloatStepAndClamps)
{
    Engine::TestFont font;
    StaticText text;
    text.set_font(&font);
    text.set_dimensions({200, 20});
    text.set_text(L"abc");
    Engine::MemoryImage target;
    target.Create(200, 20);
    Engine::Graphics g(&target);
    // A period below the elapsed time's float step, and a count that passes the int range.
    const struct {
        int per_step;
        float period;
        float seconds;
        // In the first case 0.25 s holds 250 million steps, and subtracting 1e-9 from 0.25f again
        // and again would not change it. In the second, ten steps of a billion characters per call
        // pass the int limit of 2147483647.
        int calls;
    } cases[] = {{1, 1e-9f, 0.25f, 1}, {1'000'000'000, 0.1f, 1.0f, 3}};
    for (const auto& c : cases) {
        text.set_typing(c.per_step, c.period);
        for (int i = 0; i < c.calls; ++i)
            text.advance_typing(c.seconds);
        font.mDrawCalls.clear();
        text.draw_at(g, 0, 0);
        // A fatal check, since the next line reads the first element.
        ASSERT_FALSE(font.mDrawCalls.empty()) << c.per_step;
        EXPECT_EQ(font.mDrawCalls[0].mText, L"abc") << c.per_step;
    }
}

TEST_F(StaticTest, FittingToTheTextSizesTheControl)
{
    Engine::TestFont font;
    StaticText text;
    text.set_font(&font);
    text.set_text(L"one two");
    text.set_dimensions({40, 0});
    // The seven characters need 56 pixels and the width is 40, so the text breaks after "one". The
    // control shrinks to the longer line, 3 x 8 = 24, and grows to the 22 pixels of two lines.
    text.fit_to_text();
    EXPECT_EQ(text.dimensions(), Size(24, 22));
}

TEST_F(StaticTest, ImagesComeFromTheSkinAndKeepTheSizeOnNull)
{
    // The resource has the same name as the skin node, which is how the constructor finds the
    // image.
    Engine::MemoryImage* resource = mResources.AddImage("menu/picture", 3, 3);
    MakeSkin(kStaticSkin);
    StaticImage picture("menu/picture");
    EXPECT_EQ(picture.image_size(), Size(3, 3));
    EXPECT_EQ(picture.dimensions(), Size(4, 4)); // not resized to the image
    // The node exists but has no image resource; the control is still built, with an image size of
    // zero.
    StaticImage nothing("menu/plain");
    EXPECT_EQ(nothing.image_size(), Size(0, 0));

    Engine::MemoryImage other;
    other.Create(7, 8);
    // Unlike the constructor, which keeps the skin's size, setting an image later resizes the
    // control to it.
    picture.set_image(&other);
    EXPECT_EQ(picture.dimensions(), Size(7, 8));
    // Removing the image clears the image size, while the control keeps the last dimensions.
    picture.set_image(nullptr);
    EXPECT_EQ(picture.dimensions(), Size(7, 8));
    EXPECT_EQ(picture.image_size(), Size(0, 0));
    (void)resource;
}

} // namespace
