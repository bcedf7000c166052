#pragma once
// The pictures of the sample catalogue's presentations, at the size the levels draw them.
#include "tools/datagen/Areas.h"

#include <string>

namespace datagen {

// A level's place is this many field units square unless the editor changed it: an object that
// stands on a place is drawn unchanged from a picture of this size (the clutter's larger kinds
// from pictures of their own sizes, tools/datagen/Clutter.h).
inline constexpr int kPlaceSize = 128;
// The candle's flame: cels of 24 x 40, stacked.
inline constexpr int kFlameCels = 4;
// The chest is fitted to its picture.
inline constexpr int kChestWidth = 176, kChestHeight = 136;
inline constexpr const char* kChestJunction = "88; 130";

// A search by image asks for a presentation by the icon of its name in this folder (below data/,
// as the objects' pictures folder and the reader's "Representations/Icons/" name it, in lower
// case): every presentation a level may ask for has one.
inline constexpr const char* kTaskIconsFolder = "gui/objects/representations/icons/";
std::string TaskIconPath(const std::string& presentation);
// The icon of an object's picture (tools/datagen/TaskIcons.cpp).
Canvas TaskIcon(const Canvas& picture);

void PaintObjectPictures(Area& area);
// The levels' clutter, the things a task may ask for and the differences (tools/datagen/Clutter.h).
void PaintClutterPictures(Area& area);

} // namespace datagen
