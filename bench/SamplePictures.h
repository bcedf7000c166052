// The generated sample data's pictures as the benchmarks load them, outside the game's skin.
#pragma once

#include "Core/ImageLoader.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/resources/ImageLib.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <cctype>
#include <memory>
#include <string>

// The game's picture name ("data\Gui\Effects\MainMenu\water") as a file of the generated data
// folder, whose names are lower case; empty when it does not load.
inline tovak::brakken::core::SharedImage LoadSamplePicture(const std::string& data, const std::string& name)
{
    std::string path = name.substr(name.find_first_of("\\/") + 1);
    std::replace(path.begin(), path.end(), '\\', '/');
    std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return std::tolower(c); });
    std::unique_ptr<ImageLib::Image> file(ImageLib::GetImage(data + "/" + path));
    if (!file)
        return {};
    auto image = boost::make_shared<Engine::MemoryImage>();
    image->SetBits(file->GetBits(), file->GetWidth(), file->GetHeight());
    return image;
}
