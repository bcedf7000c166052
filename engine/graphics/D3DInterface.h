#pragma once

// The accelerated renderer of the display's 3-D mode: a Direct3D 7 device on the display's draw
// surface, the textures that hold the pixels of every image drawn through it, and the drawing
// operations the screen image forwards to it in 3-D mode.

#include "engine/graphics/D3DTextures.h"
#include "engine/graphics/D3DVertexList.h"
#include "engine/graphics/Image.h"
#include "engine/types/Color.h"
#include "engine/types/Rect.h"
#include "engine/types/TexturedVertex.h"
#include "platform/Direct3D.h"

#include <cstdint>
#include <set>
#include <string>

namespace Engine {

class DDInterface;
class Matrix3;
class MemoryImage;

// The text of the last failed 3-D call; the display leaves 3-D mode while it is not empty.
extern std::string gD3DErrorText;

class D3DInterface {
public:
    platform::dd::WindowHandle mHWnd = nullptr;
    platform::dd::DirectDraw* mDD7 = nullptr; // the display's (not owned)
    platform::dd::Surface* mDrawSurface = nullptr; // owned reference
    platform::dd::Direct3D* mD3D = nullptr;
    platform::dd::Device3D* mD3DDevice = nullptr;
    platform::dd::Viewport7 mViewport;
    bool mSceneBegun = false;
    // The draw mode the device's blend states are set for in the scene under way; -1: not known.
    // Images drawn one after another in one mode set them once.
    int mBlendMode = -1;
    std::set<MemoryImage*> mTextureImages; // images that own textures; under the display's lock

    D3DInterface();
    virtual ~D3DInterface();
    D3DInterface(const D3DInterface&) = delete;
    D3DInterface& operator=(const D3DInterface&) = delete;

    bool Init(DDInterface* display);
    bool InitDevice();
    void UpdateViewport();
    void Cleanup();
    bool PreDraw();
    // Ends the frame's scene (the display's redraw, before presenting).
    void EndScene();
    // A transform is pushed on the 3-D drawing (surface image blits then go through it).
    bool HasTransform() const { return false; }
    void SetDrawMode(int drawMode);
    void SetLinearFilter(platform::dd::Device3D* device, bool linear);
    // For a failed result: the error text becomes name + ": " + the error's name, also written as
    // "Test3D\RuntimeError" (only when it changed); true then.
    bool CheckDXError(platform::dd::Result result, const char* name);

    bool PrepareImageTexture(MemoryImage* image);
    // The image's textures, and the form the device samples them in, made ahead of its first
    // draw; false without textures.
    bool PrepareImageForDrawing(MemoryImage* image);
    void RemoveImageTexture(MemoryImage* image);
    bool RecoverBits(MemoryImage* image);

    virtual void Blt(
        Image* image, float x, float y, const Rect& srcRect, const Color& color, int drawMode, bool linear);
    void BltF(
        Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color, int drawMode);
    void BltMirror(Image* image, float x, float y, const Rect& srcRect, const Color& color, int drawMode, bool linear);
    void StretchBlt(Image* image, const Rect& destRect, const Rect& srcRect, const Rect* clipRect, const Color& color,
        int drawMode, bool fastStretch, bool mirror);
    void BltRotated(Image* image, float x, float y, const Rect* clipRect, const Color& color, int drawMode,
        double angle, float centerX, float centerY, const Rect& srcRect);
    void BltTransformed(Image* image, const Rect* clipRect, const Color& color, int drawMode, const Rect& srcRect,
        const Matrix3& matrix, bool linear, float x, float y, bool centred);
    void DrawTrianglesTex(const TexturedVertex* vertices, int triangleCount, const Color& color, int drawMode,
        Image* image, float tx, float ty, bool linear);
    void DrawLine(double startX, double startY, double endX, double endY, const Color& color, int drawMode);
    void FillRect(const Rect& rect, const Color& color, int drawMode);
    void FillPoly(
        const IntPoint* points, int count, const Rect* clipRect, const Color& color, int drawMode, int tx, int ty);
    void DrawClippedPolygon(const VertexList& vertices, const Rect& clipRect, platform::dd::Device3D* device);

    // Drawing that stays the same frame after frame kept as the device's commands and recorded
    // again (see Device3D::KeepCommands); each false or 0 when it cannot be. The mark begins the
    // frame's scene.
    bool MarkScene(platform::dd::Device3D::SceneMark& mark);
    uint64_t KeepCommands(const platform::dd::Device3D::SceneMark& mark);
    bool RepeatKept(uint64_t stamp);

private:
    // The image's textures made current; null when it cannot be drawn.
    ImageTextures* TexturesFor(Image* image);
    // The start of every image blit: the scene, the textures, the blend factors and the filter;
    // null when nothing is to be drawn.
    ImageTextures* BeginImageDraw(Image* image, const Rect& srcRect, int drawMode, bool linear);
    // The texture images set, changed under the display's lock.
    template <typename Change>
    void ChangeTextureImages(Change change);
    void DrawTexturedTriangle(ImageTextures& textures, const platform::dd::TLVertex* corners);

    DDInterface* mDisplay = nullptr;
    std::string mLastRuntimeError; // the text last written as "Test3D\RuntimeError"
};

} // namespace Engine
