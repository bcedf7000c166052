/*
 * Runs the pixels of a rectangle through hue or colourise, brightness, contrast, saturation and
 * alpha, reading the source and writing the destination. prepare_pass must come first, since it
 * yields the bounds and the destination. Values are clamped between stages, so swapping or merging
 * stages changes the result.
 */
#include "ColorPipelineReference.h"

#include "engine/graphics/MemoryImage.h"

#include <cstdint>

namespace tovak::brakken::gui {

namespace {

float at_most_255(float v) { return v < 255.0f ? v : 255.0f; }
float within_0_255(float v)
{
    const float u = at_most_255(v);
    return u > 0.0f ? u : 0.0f;
}

} // namespace

ColorF mean_color_reference(Engine::MemoryImage& image)
{
    ColorF mean;
    const size_t count = static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight());
    if (count == 0)
        return mean;
    // 64-bit sums stay exact; 32-bit ones could overflow past about 16.8 million pixels of value
    // 255.
    uint64_t red = 0, green = 0, blue = 0;
    const uint32_t* bits = image.GetBits();
    for (size_t i = 0; i < count; ++i) {
        red += (bits[i] >> 16) & 0xFF;
        green += (bits[i] >> 8) & 0xFF;
        blue += bits[i] & 0xFF;
    }
    // Multiplying by a rounded reciprocal can differ in the last bits from dividing each sum by
    // count.
    const float weight = 1.0f / static_cast<float>(count);
    mean.r = static_cast<float>(red) * weight;
    mean.g = static_cast<float>(green) * weight;
    mean.b = static_cast<float>(blue) * weight;
    return mean;
}

void process_colors_reference(Engine::MemoryImage& source, boost::shared_ptr<Engine::MemoryImage>& destination,
    const logic::PresentationData::ChangedRect& rect, const logic::ObjDrawingParams& p)
{
    const auto [x0, y0, x1, y1] = prepare_pass(source, destination, rect, true);
    Engine::MemoryImage& d = *destination;
    const int width = d.GetWidth(), height = d.GetHeight();
    // Taken before the loop overwrites the destination, so one mean serves the whole pass.
    const ColorF mean = p.m_contrast != 0.0f ? mean_color_reference(d) : ColorF();
    const uint32_t* s = source.GetBits();
    uint32_t* bits = d.GetBits();
    for (int x = x0; x < x1; ++x) {
        for (int y = y0; y < y1; ++y) {
            // Mirroring moves only the read position: at width 10, x = 0 reads column 9. The
            // source is indexed with the destination's width, so their rows must be equally long.
            const int column = p.m_mirror_h ? width - x - 1 : x;
            const int row = p.m_mirror_v ? height - y - 1 : y;
            const ColorF c(s[row * width + column]);
            float h = p.m_hue;
            if (h < 0.0f)
                h += 2.0f;
            // Hue 0 gives t = 3 and hue 2 gives t = 0, and both keep the colour; hue 1 gives 1.5,
            // an even blend of the other two channels. Neighbouring branches agree at t = 1 and t
            // = 2.
            const float t = 3.0f - 1.5f * h;
            float R, G, B;
            if (!p.m_colourise) {
                if (t <= 1.0f) {
                    const float a = t, b = 1.0f - t;
                    R = b * c.r + a * c.g;
                    G = b * c.g + a * c.b;
                    B = a * c.r + b * c.b;
                } else if (t <= 2.0f) {
                    const float k = t - 1.0f;
                    R = (1.0f - k) * c.g + k * c.b;
                    G = k * c.r + (1.0f - k) * c.b;
                    B = (1.0f - k) * c.r + k * c.g;
                } else {
                    const float u = t - 2.0f;
                    R = u * c.r + (1.0f - u) * c.b;
                    G = (1.0f - u) * c.r + u * c.g;
                    B = u * c.b + (1.0f - u) * c.g;
                }
            } else {
                const float l = (c.r + c.g + c.b) / 3.0f;
                const float cr = static_cast<float>(p.m_colour[0]);
                const float cg = static_cast<float>(p.m_colour[1]);
                const float cb = static_cast<float>(p.m_colour[2]);
                // Dark pixels run from black to the tint, light ones from the tint to white: l =
                // 191.25 gives k = 0.5, turning a tint channel of 200 into 227.5.
                if (l < 127.5f) {
                    const float k = l / 127.5f;
                    R = k * cr;
                    G = k * cg;
                    B = k * cb;
                } else {
                    const float k = (l - 127.5f) / 127.5f;
                    R = cr * (1.0f - k) + 255.0f * k;
                    G = cg * (1.0f - k) + 255.0f * k;
                    B = cb * (1.0f - k) + 255.0f * k;
                }
            }
            // There is no lower bound yet: 100 at brightness -0.5 goes on as -27.5 into the next
            // stage.
            R = at_most_255(R + p.m_brightness * 255.0f);
            G = at_most_255(G + p.m_brightness * 255.0f);
            B = at_most_255(B + p.m_brightness * 255.0f);
            if (p.m_contrast != 0.0f) {
                const float m = (mean.r + mean.g + mean.b) / 3.0f;
                R = within_0_255(R + (R - m) * p.m_contrast);
                G = within_0_255(G + (G - m) * p.m_contrast);
                B = within_0_255(B + (B - m) * p.m_contrast);
            }
            const float q = (R + G + B) / 3.0f;
            // Saturation -1 makes f zero, which leaves the grey q in all three channels.
            const float f = 1.0f + p.m_saturation;
            R = within_0_255(q + (R - q) * f);
            G = within_0_255(q + (G - q) * f);
            B = within_0_255(q + (B - q) * f);
            const float A = within_0_255((1.0f + p.m_alpha) * c.a);
            // The casts drop the fraction; the clamps above keep each value within its own byte.
            bits[y * width + x] = static_cast<uint32_t>(static_cast<int>(A)) << 24
                | static_cast<uint32_t>(static_cast<int>(R)) << 16 | static_cast<uint32_t>(static_cast<int>(G)) << 8
                | static_cast<uint32_t>(static_cast<int>(B));
        }
    }
    d.OnBitsChanged();
}

} // namespace tovak::brakken::gui
