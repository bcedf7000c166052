// The software triangle fillers drawing an 800 x 600 ARGB 8888 destination covered by a mesh
// of cells (2, 16 or 256 pixels tall and wide, or long strips a pixel and a half wide; two
// triangles each), beside SDL2's software renderer drawing the same triangles with
// SDL_RenderGeometry into an ARGB 8888 surface, in turns within each repetition. SDL does not
// filter ("linear" draws as nearest), so the filtered case is held against pixman drawing the
// same texture through the same rotation with its bilinear filter, over the same destination, a
// call for each cell of the mesh (and, shown without a goal but for the strips, in one call for
// the whole destination). memcpy of the destination is shown too.

#include "Premultiplied.h"
#include "RunWithRatios.h"
#include "engine/raster/SoftwareTriangle.h"
#include "engine/raster/SoftwareTriangleFillers.h"
#include "engine/types/TextureView.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <pixman.h>
#include <string>
#include <vector>

namespace {

using Bench::Contender;

constexpr int kWidth = 800, kHeight = 600;

enum Variant { Opaque, Blended, Bilinear, Coloured };

// Where a destination point samples the texture, in texels: the filtered case turns the texture
// a little about the centre and scales it, so that every pixel is really filtered; the others
// map it one to one.
struct TextureMap {
    bool mTurned;
    static constexpr double kAngle = 0.2, kScale = 0.9;
    void Texel(double x, double y, double& u, double& v) const
    {
        if (!mTurned) {
            u = x;
            v = y;
            return;
        }
        double cx = kWidth / 2.0, cy = kHeight / 2.0, c = std::cos(kAngle), s = std::sin(kAngle);
        u = cx + kScale * (c * (x - cx) - s * (y - cy));
        v = cy + kScale * (s * (x - cx) + c * (y - cy));
    }
};

// A grid of cells `width` pixels wide and `height` tall covering the destination, each cell two
// triangles. Inner grid points are moved a little so that no cell is an axis-aligned
// rectangle: the triangles are drawn as triangles, not as blits.
struct Mesh {
    std::vector<float> x, y, u, v; // u and v from 0 to 1 across the texture
    int columns = 0, rows = 0;

    Mesh(int size, const TextureMap& map) : Mesh(size, size, map) { }
    Mesh(double width, double height, const TextureMap& map)
    {
        columns = int(std::ceil(kWidth / width));
        rows = int(std::ceil(kHeight / height));
        for (int j = 0; j <= rows; ++j)
            for (int i = 0; i <= columns; ++i) {
                float px = float(std::min(i * width, double(kWidth)));
                float py = float(std::min(j * height, double(kHeight)));
                if (i > 0 && i < columns && j > 0 && j < rows) {
                    px += 0.3f * float(std::sin(i * 1.7 + j * 0.3));
                    py += 0.3f * float(std::cos(i * 0.9 + j * 1.3));
                }
                double tu, tv;
                map.Texel(px, py, tu, tv);
                x.push_back(px);
                y.push_back(py);
                u.push_back(float(tu / kWidth));
                v.push_back(float(tv / kHeight));
            }
    }
    int Index(int i, int j) const { return j * (columns + 1) + i; }
};

std::vector<uint32_t> TextureTexels(Variant variant)
{
    std::vector<uint32_t> texels(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t alpha = variant == Blended ? 0x80u + uint32_t((x ^ y) & 0x3F) : 0xFFu;
            texels[size_t(y) * kWidth + x]
                = alpha << 24 | uint32_t(x & 0xFF) << 16 | uint32_t(y & 0xFF) << 8 | uint32_t((x + y) & 0xFF);
        }
    return texels;
}

constexpr uint32_t kBackground = 0xFF204060;

struct Ours {
    std::vector<uint32_t> mTexels, mDestination;
    Engine::TextureView mTexture;
    Engine::Color mColor;
    bool mBlend;
    std::vector<Engine::TexturedVertex> mStrips;

    Ours(Variant variant, const Mesh& mesh)
        : mTexels(TextureTexels(variant)), mDestination(size_t(kWidth) * kHeight, kBackground),
          mColor(variant == Coloured ? Engine::Color(255, 200, 150, 255) : Engine::Color::White),
          mBlend(variant == Bilinear)
    {
        Engine::InitSoftwareTriangleFillers();
        mTexture.mBits = mTexels.data();
        mTexture.mWidth = mTexture.mPitch = kWidth;
        mTexture.mHeight = kHeight;
        for (uint32_t t : mTexels)
            mTexture.mFlags |= (t >> 24) == 0 ? Engine::TextureView::kHasTrans
                : (t >> 24) != 255            ? Engine::TextureView::kHasAlpha
                                              : 0u;
        // Each cell as a strip of four vertices, as the matrix draw hands them over.
        for (int j = 0; j < mesh.rows; ++j)
            for (int i = 0; i < mesh.columns; ++i)
                for (int k : {mesh.Index(i, j), mesh.Index(i + 1, j), mesh.Index(i, j + 1), mesh.Index(i + 1, j + 1)})
                    mStrips.push_back(
                        {mesh.x[size_t(k)], mesh.y[size_t(k)], mesh.u[size_t(k)], mesh.v[size_t(k)], 0xFFFFFFFF});
    }
    void Draw()
    {
        const Engine::Rect clip(0, 0, kWidth, kHeight);
        for (size_t s = 0; s < mStrips.size(); s += 4)
            Engine::SoftwareDrawTriangleStrip(
                &mStrips[s], 4, &mTexture, mColor, 0, clip, mDestination.data(), kWidth * 4, 0x8888, mBlend, false);
        benchmark::DoNotOptimize(mDestination.data());
    }
};

struct Sdl {
    std::vector<uint32_t> mTexels;
    SDL_Surface* mTarget = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    SDL_Surface* mSource = nullptr;
    SDL_Texture* mTexture = nullptr;
    std::vector<SDL_Vertex> mVertices;
    std::vector<int> mIndices;

    Sdl(Variant variant, const Mesh& mesh) : mTexels(TextureTexels(variant))
    {
        mTarget = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        mRenderer = mTarget ? SDL_CreateSoftwareRenderer(mTarget) : nullptr;
        mSource = SDL_CreateRGBSurfaceWithFormatFrom(
            mTexels.data(), kWidth, kHeight, 32, kWidth * 4, SDL_PIXELFORMAT_ARGB8888);
        mTexture = mRenderer && mSource ? SDL_CreateTextureFromSurface(mRenderer, mSource) : nullptr;
        if (!mTexture)
            return;
        SDL_SetTextureBlendMode(
            mTexture, variant == Blended || variant == Bilinear ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(mTexture, variant == Bilinear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        SDL_FillRect(mTarget, nullptr, kBackground);
        const SDL_Color tint = variant == Coloured ? SDL_Color{255, 200, 150, 255} : SDL_Color{255, 255, 255, 255};
        for (size_t k = 0; k < mesh.x.size(); ++k)
            mVertices.push_back({{mesh.x[k], mesh.y[k]}, tint, {mesh.u[k], mesh.v[k]}});
        for (int j = 0; j < mesh.rows; ++j)
            for (int i = 0; i < mesh.columns; ++i)
                for (int k : {mesh.Index(i, j), mesh.Index(i + 1, j), mesh.Index(i, j + 1), mesh.Index(i + 1, j),
                         mesh.Index(i + 1, j + 1), mesh.Index(i, j + 1)})
                    mIndices.push_back(k);
    }
    ~Sdl()
    {
        if (mTexture)
            SDL_DestroyTexture(mTexture);
        if (mSource)
            SDL_FreeSurface(mSource);
        if (mRenderer)
            SDL_DestroyRenderer(mRenderer);
        if (mTarget)
            SDL_FreeSurface(mTarget);
    }
    void Draw()
    {
        SDL_RenderGeometry(
            mRenderer, mTexture, mVertices.data(), int(mVertices.size()), mIndices.data(), int(mIndices.size()));
        SDL_RenderFlush(mRenderer);
        benchmark::DoNotOptimize(mTarget->pixels);
    }
};

// The destination drawn by pixman: the texture through the map, bilinear, over, either cell by
// cell (a call for each cell of the mesh, each over the cell's square, as ours takes a call for
// each cell's strip) or the whole destination in one call (the same pixels, without the work
// that each cell costs).
struct Pixman {
    std::vector<uint32_t> mTexels, mDestination;
    pixman_image_t* mSource = nullptr;
    pixman_image_t* mTarget = nullptr;
    int mCell;

    Pixman(Variant variant, const TextureMap& map, int cell)
        : mTexels(Premultiplied(TextureTexels(variant))), mDestination(size_t(kWidth) * kHeight, kBackground),
          mCell(cell)
    {
        mSource = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, mTexels.data(), kWidth * 4);
        mTarget = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, mDestination.data(), kWidth * 4);
        // pixman maps destination points to source points: the texture map itself.
        double u0, v0, ux, vx, uy, vy;
        map.Texel(0, 0, u0, v0);
        map.Texel(1, 0, ux, vx);
        map.Texel(0, 1, uy, vy);
        pixman_f_transform_t f = {{{ux - u0, uy - u0, u0}, {vx - v0, vy - v0, v0}, {0, 0, 1}}};
        pixman_transform_t transform;
        pixman_transform_from_pixman_f_transform(&transform, &f);
        pixman_image_set_transform(mSource, &transform);
        pixman_image_set_filter(mSource, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    }
    ~Pixman()
    {
        pixman_image_unref(mSource);
        pixman_image_unref(mTarget);
    }
    void Draw()
    {
        for (int y = 0; y < kHeight; y += mCell)
            for (int x = 0; x < kWidth; x += mCell)
                pixman_image_composite32(PIXMAN_OP_OVER, mSource, nullptr, mTarget, x, y, 0, 0, x, y,
                    std::min(mCell, kWidth - x), std::min(mCell, kHeight - y));
        benchmark::DoNotOptimize(mDestination.data());
    }
};

// The mean difference of one channel between two pictures, over the inner part (the
// edges differ in how the outside of the texture is reached).
double MeanDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    double sum = 0;
    long count = 0;
    for (int y = 8; y < kHeight - 8; ++y)
        for (int x = 8; x < kWidth - 8; ++x) {
            uint32_t p = a[size_t(y) * kWidth + x], q = b[size_t(y) * kWidth + x];
            for (int shift : {0, 8, 16})
                sum += std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF));
            count += 3;
        }
    return sum / double(count);
}

// What both cases draw with: ours and SDL drawing the mesh, and a copy of a whole screen, the
// cost every frame has at the least.
struct Drawers {
    Ours mOurs;
    Sdl mSdl;
    std::vector<uint32_t> mFrom = std::vector<uint32_t>(size_t(kWidth) * kHeight, 1);
    std::vector<uint32_t> mTo = std::vector<uint32_t>(size_t(kWidth) * kHeight, 0);

    Drawers(Variant variant, const Mesh& mesh) : mOurs(variant, mesh), mSdl(variant, mesh) { }
    Drawers(const Drawers&) = delete;

    // False, with the case stopped, when SDL could not make its texture.
    bool Ready(benchmark::State& state) const
    {
        if (!mSdl.mTexture)
            state.SkipWithError(SDL_GetError());
        return mSdl.mTexture != nullptr;
    }
    // Ours, then the screen copy.
    std::vector<Contender> OursAndScreenCopy()
    {
        return {{"ours", [this] { mOurs.Draw(); }}, {"memcpy", [this] {
                                                         std::memcpy(
                                                             mTo.data(), mFrom.data(), mTo.size() * sizeof(uint32_t));
                                                         benchmark::DoNotOptimize(mTo.data());
                                                     }}};
    }
    // Ours and pixman draw once: how far apart they draw is shown, and too far stops the case.
    void CompareWith(benchmark::State& state, Pixman& pixman)
    {
        mOurs.Draw();
        pixman.Draw();
        double difference = MeanDifference(mOurs.mDestination, pixman.mDestination);
        state.counters["mean_difference"] = difference;
        if (difference > 4.0)
            state.SkipWithError(("ours and pixman draw apart: " + std::to_string(difference)).c_str());
    }
};

void BM_Draw(benchmark::State& state)
{
    const Variant variant = Variant(state.range(0));
    const TextureMap map{variant == Bilinear};
    const Mesh mesh(int(state.range(1)), map);
    Drawers drawers(variant, mesh);
    if (!drawers.Ready(state))
        return;
    std::vector<Contender> sides = drawers.OursAndScreenCopy();
    // SDL draws the turned texture not at all (its texture coordinates must stay within 0 to 1).
    if (variant != Bilinear)
        sides.push_back({"sdl", [&] { drawers.mSdl.Draw(); }});
    std::optional<Pixman> pixman, pixmanScreen;
    if (variant == Bilinear) {
        pixman.emplace(variant, map, int(state.range(1)));
        pixmanScreen.emplace(variant, map, std::max(kWidth, kHeight));
        drawers.CompareWith(state, *pixman);
        pixmanScreen->Draw();
        if (pixman->mDestination != pixmanScreen->mDestination)
            state.SkipWithError("pixman draws otherwise cell by cell than in one call");
        sides.push_back({"pixman", [&] { pixman->Draw(); }});
        sides.push_back({"pixman_screen", [&] { pixmanScreen->Draw(); }});
    }
    Bench::Contest(state, sides, {{variant == Bilinear ? "pixman" : "sdl", 0.5}});
}

// The destination drawn as long thin strips: cells a pixel and a half wide and 100 pixels tall,
// so that every row of a triangle is a span of at most two or three pixels, and the walk's cost
// goes by rows rather than by pixels (goal: twice SDL's speed). The filtered case is held
// against pixman drawing the same pixels with the same filter in one call, a yardstick with no
// cost for rows (goal: its speed).
void BM_Strips(benchmark::State& state)
{
    const Variant variant = Variant(state.range(0));
    const TextureMap map{variant == Bilinear};
    const Mesh mesh(1.5, 100.0, map);
    Drawers drawers(variant, mesh);
    if (!drawers.Ready(state))
        return;
    std::vector<Contender> sides = drawers.OursAndScreenCopy();
    std::optional<Pixman> pixman;
    if (variant == Bilinear) {
        pixman.emplace(variant, map, std::max(kWidth, kHeight));
        drawers.CompareWith(state, *pixman);
        sides.push_back({"pixman_screen", [&] { pixman->Draw(); }});
    } else {
        sides.push_back({"sdl", [&] { drawers.mSdl.Draw(); }});
    }
    Bench::Contest(state, sides, {{variant == Bilinear ? "pixman_screen" : "sdl", variant == Bilinear ? 1.0 : 0.5}});
}

void Cases(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"variant", "height"});
    for (int variant = Opaque; variant <= Coloured; ++variant)
        for (int height : {2, 16, 256})
            b->Args({variant, height});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Draw)->Apply(Cases);
BENCHMARK(BM_Strips)->ArgName("variant")->DenseRange(Opaque, Coloured)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    SDL_SetMainReady();
    return Bench::RunWithRatios(argc, argv);
}
