// The drawing operations of the 3-D renderer: every one draws transformed-and-lit vertices
// through the device, image blits cut along the image's texture pieces.
#include "engine/graphics/D3DInterface.h"
#include "engine/graphics/Matrix3.h"
#include "engine/graphics/MemoryImage.h"

#include <algorithm>
#include <cmath>

namespace Engine {

using namespace platform::dd;

namespace {

// Builds a vertex already in screen space, which the device neither transforms nor lights. Depth
// stays 0 because PreDraw turns depth testing off, and rhw 1 means no perspective, so u and v run
// evenly across the shape.
TLVertex Vertex(float x, float y, uint32_t color, float u = 0, float v = 0)
{
    TLVertex vertex;
    vertex.sx = x;
    vertex.sy = y;
    vertex.sz = 0;
    vertex.rhw = 1;
    vertex.color = color;
    vertex.specular = 0;
    vertex.tu = u;
    vertex.tv = v;
    return vertex;
}

// The device's vertices of textured-triangle vertices moved by (tx, ty), their u and v scaled to
// the texture's reach; a colour of 0 takes `color`. Each field is written where it goes: a vertex
// made whole first and then copied is stored in parts and read back as a whole, which stalls.
void ToDeviceVertices(
    const TexturedVertex* in, int count, float tx, float ty, uint32_t color, float maxU, float maxV, TLVertex* out)
{
    for (int i = 0; i < count; ++i) {
        const TexturedVertex& v = in[i];
        TLVertex& d = out[i];
        d.sx = v.mX + tx;
        d.sy = v.mY + ty;
        d.sz = 0;
        d.rhw = 1;
        // Colour 0 serves as "none given", so a vertex cannot ask for fully transparent black: it
        // gets the call's colour instead.
        d.color = v.mColor ? v.mColor : color;
        d.specular = 0;
        // Scaling by the reach turns 0..1 across the image into units of texture pieces. With a
        // maxU of 2.5, a u of 1 becomes 2.5, halfway into the third column.
        d.tu = v.mU * maxU;
        d.tv = v.mV * maxV;
    }
}

// The tiles of a source rectangle: each the part of one texture piece, at its offset from the
// rectangle's corner. Pieces never cover more than their grid cell, so tiles do not overlap. The
// part of the rectangle outside the image (a cel past the last one, say) has no texture and draws
// nothing.
template <typename Tile>
void ForEachTile(ImageTextures& textures, const Rect& src, Tile tile)
{
    // The walk is held to the image on all four sides. A rectangle starting at -10 begins at sx 0,
    // and its first tile gets the offset 10, so the visible part keeps its place on screen.
    const int right = std::min(src.mX + src.mWidth, textures.mWidth);
    const int bottom = std::min(src.mY + src.mHeight, textures.mHeight);
    for (int sy = std::max(src.mY, 0); sy < bottom;) {
        // A step ends at the next piece boundary or at the rectangle's end, whichever comes first.
        // With pieces 256 high, rows 200 to 300 become one step of 56 rows and one of 44.
        const int rowHeight = std::min(bottom - sy, textures.mPieceHeight - sy % textures.mPieceHeight);
        for (int sx = std::max(src.mX, 0); sx < right;) {
            int width = std::min(right - sx, textures.mPieceWidth - sx % textures.mPieceWidth);
            // The tile gets its own copy of the height, so the advance to the next row of pieces
            // rests on rowHeight whatever happens to the copy.
            int height = rowHeight;
            float u1, v1, u2, v2;
            Surface* texture = textures.GetPieceAt(sx, sy, width, height, u1, v1, u2, v2);
            // The loop advances by width, so a width of 0 would never end it; an empty tile
            // abandons the whole walk.
            if (width <= 0 || height <= 0)
                return;
            tile(texture, sx - src.mX, sy - src.mY, width, height, u1, v1, u2, v2);
            sx += width;
        }
        sy += rowHeight;
    }
}

} // namespace

// Common start of the image blits; null tells the caller to draw nothing. PreDraw has to come
// before the two state setters, because opening a scene resets the blend mode and filter they
// compare with.
ImageTextures* D3DInterface::BeginImageDraw(Image* image, const Rect& srcRect, int drawMode, bool linear)
{
    // Set before the early exits, so the image counts as drawn even when no scene can be opened or
    // the rectangle is empty.
    image->mDrawn = true;
    if (!PreDraw())
        return nullptr;
    ImageTextures* textures = TexturesFor(image);
    if (!textures || srcRect.mWidth <= 0 || srcRect.mHeight <= 0)
        return nullptr;
    SetDrawMode(drawMode);
    SetLinearFilter(mD3DDevice, linear);
    return textures;
}

void D3DInterface::Blt(
    Image* image, float x, float y, const Rect& srcRect, const Color& color, int drawMode, bool linear)
{
    ImageTextures* textures = BeginImageDraw(image, srcRect, drawMode, linear);
    if (!textures)
        return;
    const uint32_t c = color.ToInt();
    ForEachTile(*textures, srcRect,
        [&](Surface* texture, int ox, int oy, int width, int height, float u1, float v1, float u2, float v2) {
            // Direct3D 7 puts pixel centres at whole coordinates, so the quad moves back half a
            // pixel to lay texels exactly on pixels. At x 10 and width 4 the edges are 9.5 and
            // 13.5, which cover the centres 10 to 13.
            const float left = x + static_cast<float>(ox) - 0.5f, top = y + static_cast<float>(oy) - 0.5f;
            const float right = left + static_cast<float>(width), bottom = top + static_cast<float>(height);
            // Strip order: the two left corners and then the two right ones, so that the two
            // triangles share the diagonal.
            const TLVertex quad[4] = {Vertex(left, top, c, u1, v1), Vertex(left, bottom, c, u1, v2),
                Vertex(right, top, c, u2, v1), Vertex(right, bottom, c, u2, v2)};
            CheckDXError(mD3DDevice->SetTexture(0, texture), "SetTexture gTexture");
            CheckDXError(mD3DDevice->DrawPrimitive(PrimitiveType::TriangleStrip, D3DFVF_TLVERTEX, quad, 4, 0),
                "DrawPrimitive (Tri) 1");
        });
}

// The path shared by the clipped, mirrored, stretched and rotated blits. Each tile's corners are
// laid out in the source rectangle's own space, sent through the matrix and then moved by (x, y),
// so neighbouring tiles keep their common edges under any matrix.
void D3DInterface::BltTransformed(Image* image, const Rect* clipRect, const Color& color, int drawMode,
    const Rect& srcRect, const Matrix3& matrix, bool linear, float x, float y, bool centred)
{
    ImageTextures* textures = BeginImageDraw(image, srcRect, drawMode, linear);
    if (!textures)
        return;
    const uint32_t c = color.ToInt();
    // Centred drawing puts the matrix's origin in the middle of the source: a width of 64 starts
    // at -32. Otherwise the origin is the top left corner.
    const float startX = centred ? -static_cast<float>(srcRect.mWidth) / 2.0f : 0.0f;
    const float startY = centred ? -static_cast<float>(srcRect.mHeight) / 2.0f : 0.0f;
    // The half-pixel shift is applied after the matrix, so neither scaling nor rotation changes
    // its size. Centred drawing goes without it.
    const float bias = centred ? 0.0f : 0.5f;
    ForEachTile(*textures, srcRect,
        [&](Surface* texture, int ox, int oy, int width, int height, float u1, float v1, float u2, float v2) {
            const float left = startX + static_cast<float>(ox), top = startY + static_cast<float>(oy);
            const float local[4][2]
                = {{left, top}, {left, top + static_cast<float>(height)}, {left + static_cast<float>(width), top},
                    {left + static_cast<float>(width), top + static_cast<float>(height)}};
            const float uv[4][2] = {{u1, v1}, {u1, v2}, {u2, v1}, {u2, v2}};
            TLVertex quad[4];
            bool outside = false;
            for (int i = 0; i < 4; ++i) {
                float sx, sy;
                matrix.TransformPoint(local[i][0], local[i][1], sx, sy);
                sx += x - bias;
                sy += y - bias;
                quad[i] = Vertex(sx, sy, c, uv[i][0], uv[i][1]);
                // One corner outside sends the whole tile through the clipper. The right and
                // bottom edges count as outside, and the bias counts too: an unscaled tile at x 0
                // has its left corners at -0.5 and is clipped against a rectangle starting at 0.
                if (clipRect
                    && (sx < static_cast<float>(clipRect->mX)
                        || sx >= static_cast<float>(clipRect->mX + clipRect->mWidth)
                        || sy < static_cast<float>(clipRect->mY)
                        || sy >= static_cast<float>(clipRect->mY + clipRect->mHeight)))
                    outside = true;
            }
            CheckDXError(mD3DDevice->SetTexture(0, texture), "SetTexture gTexture");
            if (outside) {
                VertexList polygon;
                // The corners are stored in strip order, but clipping and the fan need them in
                // order round the outline. Taken as 0, 1, 2, 3 the polygon would cross itself.
                for (int i : {0, 1, 3, 2})
                    polygon.Add(quad[i]);
                DrawClippedPolygon(polygon, *clipRect, mD3DDevice);
            } else {
                CheckDXError(mD3DDevice->DrawPrimitive(PrimitiveType::TriangleStrip, D3DFVF_TLVERTEX, quad, 4, 0),
                    "DrawPrimitive (Tri) 3");
            }
        });
}

// The position may be fractional, so linear filtering is always on here, spreading texels between
// neighbouring pixels. The position goes through the matrix and the final offset is left at 0.
void D3DInterface::BltF(
    Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color, int drawMode)
{
    Matrix3 matrix;
    matrix.Translate(x, y);
    BltTransformed(image, &clipRect, color, drawMode, srcRect, matrix, true, 0, 0, false);
}

void D3DInterface::BltMirror(
    Image* image, float x, float y, const Rect& srcRect, const Color& color, int drawMode, bool linear)
{
    Matrix3 matrix;
    // Moving left by the width before the flip keeps the picture in its own box. For a width of
    // 50, local 0 goes to -50, then 50, then x + 50, while local 50 ends at x.
    matrix.Translate(-static_cast<float>(srcRect.mWidth), 0);
    matrix.Scale(-1, 1);
    matrix.Translate(x, y);
    BltTransformed(image, nullptr, color, drawMode, srcRect, matrix, linear, 0, 0, false);
}

void D3DInterface::StretchBlt(Image* image, const Rect& destRect, const Rect& srcRect, const Rect* clipRect,
    const Color& color, int drawMode, bool fastStretch, bool mirror)
{
    // Leaves before the divisions below, which an empty source would turn into divisions by zero.
    // The image is marked here since BeginImageDraw is not reached.
    if (srcRect.mWidth <= 0 || srcRect.mHeight <= 0) {
        image->mDrawn = true;
        return;
    }
    float scaleX = static_cast<float>(destRect.mWidth) / static_cast<float>(srcRect.mWidth);
    const float scaleY = static_cast<float>(destRect.mHeight) / static_cast<float>(srcRect.mHeight);
    Matrix3 matrix;
    // The mirror step works in source units and so comes before the scale. For a source 50 wide
    // stretched to 100 at x 10, the scale is -2: local 0 goes to -50, 100 and 110, and local 50
    // ends at 10.
    if (mirror) {
        matrix.Translate(-static_cast<float>(srcRect.mWidth), 0);
        scaleX = -scaleX;
    }
    matrix.Scale(scaleX, scaleY);
    matrix.Translate(static_cast<float>(destRect.mX), static_cast<float>(destRect.mY));
    BltTransformed(image, clipRect, color, drawMode, srcRect, matrix, !fastStretch, 0, 0, false);
}

// The centre is measured from the source rectangle's corner. It is moved to the origin, turned
// about and moved back, so that point lands on the same spot for every angle and the rest of the
// image swings round it.
void D3DInterface::BltRotated(Image* image, float x, float y, const Rect* clipRect, const Color& color, int drawMode,
    double angle, float centerX, float centerY, const Rect& srcRect)
{
    Matrix3 matrix;
    matrix.Translate(-centerX, -centerY);
    matrix.Rotate(static_cast<float>(angle));
    matrix.Translate(x + centerX, y + centerY);
    BltTransformed(image, clipRect, color, drawMode, srcRect, matrix, true, 0, 0, false);
}

// Cuts against one edge at a time, each pass reading the list the last one wrote, so the result
// ends up in b. The fan needs a convex outline, and cutting a convex polygon by straight edges
// keeps it convex.
void D3DInterface::DrawClippedPolygon(const VertexList& vertices, const Rect& clipRect, Device3D* device)
{
    VertexList a, b;
    ClipPolygonAbove(kClipX, static_cast<float>(clipRect.mX), vertices, a);
    ClipPolygonAbove(kClipY, static_cast<float>(clipRect.mY), a, b);
    ClipPolygonBelow(kClipX, static_cast<float>(clipRect.mX + clipRect.mWidth), b, a);
    ClipPolygonBelow(kClipY, static_cast<float>(clipRect.mY + clipRect.mHeight), a, b);
    // Fewer than three corners left means nothing of the polygon lies in the rectangle.
    if (b.Count() > 2)
        CheckDXError(device->DrawPrimitive(
                         PrimitiveType::TriangleFan, D3DFVF_TLVERTEX, b.Data(), static_cast<uint32_t>(b.Count()), 0),
            "DrawPrimitive (Tri) 2");
}

// Draws a triangle that may span several texture pieces. The corners' u and v count pieces, so
// their whole part names a column or row; for each piece in reach the triangle is cut to that
// piece's share and drawn with its texture.
void D3DInterface::DrawTexturedTriangle(ImageTextures& textures, const TLVertex* corners)
{
    // The bounds start reversed, the minimum at the image's far edge and the maximum at 0, so the
    // corners pull them into place.
    float minU = textures.mMaxU, maxU = 0, minV = textures.mMaxV, maxV = 0;
    for (int i = 0; i < 3; ++i) {
        minU = std::min(minU, corners[i].tu);
        maxU = std::max(maxU, corners[i].tu);
        minV = std::min(minV, corners[i].tv);
        maxV = std::max(maxV, corners[i].tv);
    }
    const int firstColumn = std::clamp(static_cast<int>(std::floor(minU)), 0, textures.mColumns - 1);
    // Rounding up and stepping back leaves out a piece that is only touched at its edge: a maxU of
    // 2.0 gives column 1, while 2.3 gives column 2. The clamp keeps coordinates beyond the image
    // from indexing past the pieces.
    const int lastColumn = std::clamp(static_cast<int>(std::ceil(maxU)) - 1, 0, textures.mColumns - 1);
    const int firstRow = std::clamp(static_cast<int>(std::floor(minV)), 0, textures.mRows - 1);
    const int lastRow = std::clamp(static_cast<int>(std::ceil(maxV)) - 1, 0, textures.mRows - 1);
    // The first piece supplies the full cell size against which the pieces of the last row and
    // column are measured.
    const TexturePiece& grid = textures.mPieces.front();
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const TexturePiece& piece = textures.mPieces[static_cast<size_t>(row * textures.mColumns + column)];
            VertexList in, out;
            for (int i = 0; i < 3; ++i) {
                TLVertex v = corners[i];
                // Makes the coordinates local to this piece, where 0 to 1 is the part it covers.
                v.tu -= static_cast<float>(column);
                v.tv -= static_cast<float>(row);
                // A piece in the last row or column can be smaller than the grid cell, and its own
                // texture still runs from 0 to 1. With a cell of 256 and a piece of 64, a local
                // 0.25 becomes 1.
                if (row == textures.mRows - 1)
                    v.tv *= static_cast<float>(grid.mHeight) / static_cast<float>(piece.mHeight);
                if (column == textures.mColumns - 1)
                    v.tu *= static_cast<float>(grid.mWidth) / static_cast<float>(piece.mWidth);
                in.Add(v);
            }
            // Cuts in texture space, not on screen, so that what is left uses only this texture.
            // Four passes swap the lists back and forth and end in `in`.
            ClipPolygonAbove(kClipU, 0, in, out);
            ClipPolygonAbove(kClipV, 0, out, in);
            ClipPolygonBelow(kClipU, 1, in, out);
            ClipPolygonBelow(kClipV, 1, out, in);
            if (in.Count() < 3)
                continue;
            CheckDXError(mD3DDevice->SetTexture(0, piece.mTexture), "SetTexture gTexture");
            CheckDXError(mD3DDevice->DrawPrimitive(PrimitiveType::TriangleFan, D3DFVF_TLVERTEX, in.Data(),
                             static_cast<uint32_t>(in.Count()), 0),
                "DrawPrimitive (Tri) 4");
        }
}

void D3DInterface::DrawTrianglesTex(const TexturedVertex* vertices, int triangleCount, const Color& color, int drawMode,
    Image* image, float tx, float ty, bool linear)
{
    if (image)
        image->mDrawn = true;
    if (!PreDraw())
        return;
    ImageTextures* textures = TexturesFor(image);
    if (!textures || triangleCount <= 0)
        return;
    SetDrawMode(drawMode);
    SetLinearFilter(mD3DDevice, linear);
    const uint32_t c = color.ToInt();
    const float maxU = textures->mMaxU, maxV = textures->mMaxV;
    // The whole image fits in one texture, so no triangle needs cutting and many can go in one
    // call.
    if (maxU <= 1 && maxV <= 1) {
        CheckDXError(mD3DDevice->SetTexture(0, textures->mPieces.front().mTexture), "SetTexture gTexture");
        constexpr int kBatch = 100;
        TLVertex batch[kBatch * 3];
        // Vertices are not shared, three to a triangle, and the buffer holds 100 triangles: 250 go
        // out as 100, 100 and 50.
        for (int first = 0; first < triangleCount; first += kBatch) {
            const int count = std::min(kBatch, triangleCount - first);
            ToDeviceVertices(vertices + first * 3, count * 3, tx, ty, c, maxU, maxV, batch);
            CheckDXError(mD3DDevice->DrawPrimitive(
                             PrimitiveType::TriangleList, D3DFVF_TLVERTEX, batch, static_cast<uint32_t>(count * 3), 0),
                "DrawPrimitive (TriList)");
        }
        return;
    }
    // With several pieces each triangle may need different textures, so they are cut and drawn one
    // by one.
    for (int t = 0; t < triangleCount; ++t) {
        TLVertex corners[3];
        ToDeviceVertices(vertices + t * 3, 3, tx, ty, c, maxU, maxV, corners);
        DrawTexturedTriangle(*textures, corners);
    }
}

void D3DInterface::DrawLine(double startX, double startY, double endX, double endY, const Color& color, int drawMode)
{
    if (!PreDraw())
        return;
    SetDrawMode(drawMode);
    const uint32_t c = color.ToInt();
    const float x2 = static_cast<float>(endX), y2 = static_cast<float>(endY);
    // The third point carries the strip half a pixel past the end, so a line whose two ends are
    // equal still has some length to draw.
    const TLVertex line[3] = {Vertex(static_cast<float>(startX), static_cast<float>(startY), c), Vertex(x2, y2, c),
        Vertex(x2 + 0.5f, y2 + 0.5f, c)};
    // An image drawn earlier leaves its texture set on the device, which would otherwise colour
    // this line.
    CheckDXError(mD3DDevice->SetTexture(0, nullptr), "SetTexture NULL");
    CheckDXError(
        mD3DDevice->DrawPrimitive(PrimitiveType::LineStrip, D3DFVF_TLVERTEX, line, 3, 0), "DrawPrimitive (Line)");
}

void D3DInterface::FillRect(const Rect& rect, const Color& color, int drawMode)
{
    if (!PreDraw())
        return;
    SetDrawMode(drawMode);
    const uint32_t c = color.ToInt();
    // The same half-pixel shift as in Blt, so a filled rectangle and an image of equal size at the
    // same place cover the same pixels.
    const float left = static_cast<float>(rect.mX) - 0.5f, top = static_cast<float>(rect.mY) - 0.5f;
    const float right = left + static_cast<float>(rect.mWidth), bottom = top + static_cast<float>(rect.mHeight);
    const TLVertex quad[4]
        = {Vertex(left, top, c), Vertex(left, bottom, c), Vertex(right, top, c), Vertex(right, bottom, c)};
    CheckDXError(mD3DDevice->SetTexture(0, nullptr), "SetTexture NULL");
    CheckDXError(
        mD3DDevice->DrawPrimitive(PrimitiveType::TriangleStrip, D3DFVF_TLVERTEX, quad, 4, 0), "DrawPrimitive (Rect)");
}

void D3DInterface::FillPoly(
    const IntPoint* points, int count, const Rect* clipRect, const Color& color, int drawMode, int tx, int ty)
{
    // The count is tested first, so a polygon without area does not open a scene.
    if (count <= 2 || !PreDraw())
        return;
    SetDrawMode(drawMode);
    const uint32_t c = color.ToInt();
    CheckDXError(mD3DDevice->SetTexture(0, nullptr), "SetTexture NULL");
    VertexList polygon;
    // The points are joined as a fan from the first one, which fits convex outlines. The offset is
    // added in whole numbers before the conversion.
    for (int i = 0; i < count; ++i)
        polygon.Add(Vertex(static_cast<float>(points[i].mX + tx), static_cast<float>(points[i].mY + ty), c));
    if (clipRect)
        DrawClippedPolygon(polygon, *clipRect, mD3DDevice);
    else
        CheckDXError(mD3DDevice->DrawPrimitive(
                         PrimitiveType::TriangleFan, D3DFVF_TLVERTEX, polygon.Data(), static_cast<uint32_t>(count), 0),
            "DrawPrimitive (FillPoly)");
}

} // namespace Engine
