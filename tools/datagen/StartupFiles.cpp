// The small files start-up reads before any screen: publisher and language, the (still empty)
// campaign and object catalogues the session is built from.
#include "tools/datagen/Areas.h"

namespace datagen {

namespace {

std::string Flat(const std::string& body) { return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + body; }

} // namespace

void GenerateStartupFiles(Area& area)
{
    area.File("publisher.xml", Flat("<publisher>\n  <path folder=\"sample\" />\n</publisher>\n"));
    area.File("language_id.xml", Flat("<language_id>\n  <language lang=\"en\" />\n</language_id>\n"));
    // No chapter yet: the campaign and the catalogues exist so the session can be built.
    area.File("logic/levels/campaign.xml", Flat("<!-- chapters come with the campaign -->\n<campaign>\n</campaign>\n"));
    area.File("logic/objects/static.xml", Flat("<objects>\n</objects>\n"));
    area.File("logic/objects/animated.xml", Flat("<objects>\n</objects>\n"));
    area.File("logic/objects/compound.xml", Flat("<objects>\n</objects>\n"));
    area.File("gui/objects/shadows/shadows.xml", Flat("<shadows>\n</shadows>\n"));
}

} // namespace datagen
