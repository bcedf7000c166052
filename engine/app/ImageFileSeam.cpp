#include "engine/app/ImageFileSeam.h"

namespace Engine {

ImageFileFunctions& ImageFiles()
{
    static ImageFileFunctions functions;
    return functions;
}

bool LoadImageFile(const std::string& path, bool lookForAlpha, LoadedImagePixels& out)
{
    const ImageFileFunctions& functions = ImageFiles();
    return functions.mLoad != nullptr && functions.mLoad(path, lookForAlpha, out);
}

bool WritePNGFile(const std::string& path, int width, int height, const uint32_t* pixels)
{
    const ImageFileFunctions& functions = ImageFiles();
    return functions.mWritePNG != nullptr && functions.mWritePNG(path, width, height, pixels);
}

bool WriteJPEGFile(const std::string& path, int width, int height, const uint32_t* pixels)
{
    const ImageFileFunctions& functions = ImageFiles();
    return functions.mWriteJPEG != nullptr && functions.mWriteJPEG(path, width, height, pixels);
}

} // namespace Engine
