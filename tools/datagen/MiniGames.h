#pragma once
// The mini-game boards of the sample campaign. Every board lives in one settings file,
// "logic/levels/mini_games.xml"; each game adds its boards to the file's root and makes its own
// pictures and sounds (MiniGame<Game>.cpp), and the area writes the file.
#include "tools/datagen/Area.h"

namespace datagen {

// Sounds of the mini-games are made at this rate.
constexpr int kMiniGameSoundRate = 22050;

void LineMatchBoards(Area& area, XmlNode& root);
void PipeBoards(Area& area, XmlNode& root);
void PuzzleBoards(Area& area, XmlNode& root);
void GearsBoards(Area& area, XmlNode& root);

} // namespace datagen
