// The small files start-up reads before any screen: publisher and language, and the (still
// empty) campaign the session is built from.
#include "tools/datagen/Areas.h"

namespace datagen {

namespace {

std::string Flat(const std::string& body) { return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + body; }

} // namespace

void GenerateStartupFiles(Area& area)
{
    area.File("publisher.xml", Flat("<publisher>\n  <path folder=\"sample\" />\n</publisher>\n"));
    area.File("language_id.xml", Flat("<language_id>\n  <language lang=\"en\" />\n</language_id>\n"));
    // No chapter yet: the campaign exists so the session can be built.
    area.File("logic/levels/campaign.xml", Flat("<!-- chapters come with the campaign -->\n<campaign>\n</campaign>\n"));
}

} // namespace datagen
