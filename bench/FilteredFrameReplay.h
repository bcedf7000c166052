#pragma once
// An equal-work yardstick of a frame that draws its pictures between whole pixels: pixman's
// bilinear OVER of each picture at its place, fraction and all, onto an 800 x 600 screen image.
// Only the work is the same; the pixels are not compared (pixman takes premultiplied colours and
// weighs texels by finer fractions).
#include "Premultiplied.h"
#include "SampleFieldFrame.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <map>
#include <pixman.h>
#include <vector>

namespace benchfield {

class FilteredFrameReplay {
public:
    FilteredFrameReplay() : m_screen(static_cast<size_t>(kWidth) * kHeight, 0x00404040u)
    {
        m_target = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, m_screen.data(), kWidth * 4);
    }
    ~FilteredFrameReplay()
    {
        for (auto& [picture, source] : m_sources)
            pixman_image_unref(source.image);
        pixman_image_unref(m_target);
    }
    FilteredFrameReplay(const FilteredFrameReplay&) = delete;
    FilteredFrameReplay& operator=(const FilteredFrameReplay&) = delete;

    // `picture` with its top left corner at (x, y), as the 3-D path draws a picture there: pixel
    // X's centre at X, so the picture covers the pixels from ceil(x - 0.5) on and weighs its
    // texels a fraction of a texel off their centres.
    void add(Engine::MemoryImage& picture, float x, float y, int w, int h)
    {
        const int left = static_cast<int>(std::ceil(x - 0.5f)), top = static_cast<int>(std::ceil(y - 0.5f));
        if (left >= kWidth || top >= kHeight || left + w <= 0 || top + h <= 0 || w <= 0 || h <= 0)
            return;
        m_draws.push_back(
            {source_of(picture), left, top, w, h, static_cast<float>(left) - x, static_cast<float>(top) - y});
    }
    // Each object's picture and its shadow where the field draws them, as FrameReplay has them.
    void add_objects(const gui::GameDesktop& desktop)
    {
        for (const boost::shared_ptr<gui::BasicRenderer>& renderer : desktop.renderers()) {
            const auto object = boost::dynamic_pointer_cast<gui::ObjRenderer>(renderer);
            if (!object || !object->drawer().image())
                continue;
            Engine::MemoryImage& picture = *object->drawer().image();
            const tovak::math::Point2<float> at = object->drawer().position();
            add(picture, at.x, at.y, picture.GetWidth(), picture.GetHeight());
            if (const auto shadow = object->drawer().shadow_image())
                add(*shadow, at.x, at.y + static_cast<float>(picture.GetHeight() - shadow->GetHeight()),
                    shadow->GetWidth(), shadow->GetHeight());
        }
    }
    void end_frame() { m_cycle.end_frame(m_draws.size()); }
    // The next frame's draws, after the last the first again.
    void run()
    {
        const auto [first, end] = m_cycle.next(m_draws.size());
        for (size_t i = first; i < end; ++i) {
            const Draw& d = m_draws[i];
            pixman_transform_t shift;
            pixman_transform_init_translate(&shift, pixman_double_to_fixed(d.dx), pixman_double_to_fixed(d.dy));
            pixman_image_set_transform(d.source, &shift);
            pixman_image_composite32(
                PIXMAN_OP_OVER, d.source, nullptr, m_target, 0, 0, 0, 0, d.left, d.top, d.width, d.height);
        }
        benchmark::DoNotOptimize(m_screen.data());
    }
    size_t count() const { return m_draws.size(); }

private:
    struct Source {
        std::vector<uint32_t> pixels;
        pixman_image_t* image = nullptr;
    };
    struct Draw {
        pixman_image_t* source;
        int left, top, width, height;
        float dx, dy;
    };

    // The picture in pixman's premultiplied form, made once; its edges repeat beyond it, as the
    // 3-D device clamps its texels.
    pixman_image_t* source_of(Engine::MemoryImage& picture)
    {
        Source& source = m_sources[&picture];
        if (source.image)
            return source.image;
        const uint32_t* bits = picture.GetBits();
        const size_t count = static_cast<size_t>(picture.GetWidth()) * static_cast<size_t>(picture.GetHeight());
        source.pixels = Premultiplied(std::vector<uint32_t>(bits, bits + count));
        source.image = pixman_image_create_bits(
            PIXMAN_a8r8g8b8, picture.GetWidth(), picture.GetHeight(), source.pixels.data(), picture.GetWidth() * 4);
        pixman_image_set_filter(source.image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_set_repeat(source.image, PIXMAN_REPEAT_PAD);
        return source.image;
    }

    std::vector<uint32_t> m_screen;
    pixman_image_t* m_target = nullptr;
    std::map<const Engine::MemoryImage*, Source> m_sources;
    std::vector<Draw> m_draws;
    FrameCycle m_cycle;
};

} // namespace benchfield
