#pragma once
// What the puzzle tests share: masks and pictures of a few pixels served from memory, the sounds
// the game asks for, a mouse the test moves, and puzzles made from settings set field by field.
#include "ScriptedMouse.h"
#include "TestStage.h"
#include "engine/graphics/MemoryImage.h"
#include "library/ui/XmlFile.h"
#include "puzzle/Piece.h"
#include "puzzle/Puzzle.h"
#include "puzzle/PuzzleSettings.h"
#include "tests/Core/CatalogueFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/make_shared.hpp>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace puzzletest {

using tovak::math::Point2i;
using tovak::puzzle::Piece;
using tovak::puzzle::Puzzle;
using tovak::puzzle::PuzzleSettings;

// A picture from rows of 0xAARRGGBB words.
inline boost::shared_ptr<Engine::MemoryImage> pixels(std::initializer_list<std::vector<uint32_t>> rows)
{
    auto image = boost::make_shared<Engine::MemoryImage>();
    const int height = static_cast<int>(rows.size());
    const int width = height ? static_cast<int>(rows.begin()->size()) : 0;
    image->Create(width, height);
    uint32_t* bits = image->GetBits();
    for (const std::vector<uint32_t>& row : rows)
        for (uint32_t pixel : row)
            *bits++ = pixel;
    image->OnBitsChanged();
    return image;
}

class PuzzleTest : public ::testing::Test {
protected:
    // Settings with no keys read, the mouse and the attach counter wired in.
    PuzzleSettings settings()
    {
        PuzzleSettings s(tovak::ui::XmlFile(), "board", mouse.function(), [this] { ++attached_events; });
        s.m_image_fname = "picture";
        s.m_mask_fname = "mask";
        s.m_back_fname = "back";
        s.m_screen_size = {800, 600};
        return s;
    }

    // Serves a copy of the picture at the path.
    void put(const std::string& path, const boost::shared_ptr<Engine::MemoryImage>& image)
    {
        Engine::MemoryImage& served = stage.pictures.add(path, image->mWidth, image->mHeight, 0);
        std::copy_n(image->GetBits(), image->mWidth * image->mHeight, served.GetBits());
        served.OnBitsChanged();
    }

    // Serves the mask, a picture of its size in one colour and a background.
    void serve(const boost::shared_ptr<Engine::MemoryImage>& mask, uint32_t picture_pixel = 0xFF4080C0,
        int back_width = 0, int back_height = 0)
    {
        put("mask", mask);
        stage.pictures.add("picture", mask->mWidth, mask->mHeight, picture_pixel);
        if (back_width > 0)
            stage.pictures.add("back", back_width, back_height, 0xFF202020);
    }

    // Presses at the point and moves the mouse to another before releasing there.
    void drag(Puzzle& game, Point2i from, Point2i to)
    {
        mouse.move_to(from);
        game.on_select_press();
        game.update(0.0f);
        mouse.move_to(to);
        game.update(0.0f);
        game.on_select_release();
    }

    minigametest::TestStage stage;
    minigametest::ScriptedMouse mouse;
    int attached_events = 0;
};

} // namespace puzzletest
