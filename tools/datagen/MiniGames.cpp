// The mini-games' area: the settings file with every board, written after each game has added its
// boards, pictures and sounds.
#include "tools/datagen/MiniGames.h"

#include "tools/datagen/Areas.h"

namespace datagen {

void GenerateMiniGames(Area& area)
{
    XmlNode root;
    root.name = "mini_games";
    // One entry per game: the boards of each below the root, by their ids.
    for (void (*boards)(Area&, XmlNode&) : {LineMatchBoards, PipeBoards, PuzzleBoards, GearsBoards})
        boards(area, root);
    area.File("logic/levels/mini_games.xml", WriteXmlDocument(root, "Brakken sample mini-game boards"));
}

} // namespace datagen
