// The small files start-up reads before any screen: publisher and language, and the campaign the
// session is built from.
#include "tools/datagen/Areas.h"
#include "tools/datagen/SampleLevel.h"

namespace datagen {

namespace {

std::string Flat(const std::string& body) { return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + body; }

} // namespace

void GenerateStartupFiles(Area& area)
{
    area.File("publisher.xml", Flat("<publisher>\n  <path folder=\"sample\" />\n</publisher>\n"));
    area.File("language_id.xml", Flat("<language_id>\n  <language lang=\"en\" />\n</language_id>\n"));
    // One chapter so far, whose first level is the first hidden-object scene.
    area.File("logic/levels/campaign.xml",
        Flat(std::string(
                 "<campaign>\n  <chapter0 background=\"chapter1\">\n    <group0 num_tips=\"3\" num_fouls=\"3\">\n"
                 "      <level0 level_button_id=\"level1\">\n        <action0 type=\"game\" fname=\"")
            + sample_level::kName + "\" />\n      </level0>\n    </group0>\n  </chapter0>\n</campaign>\n"));
}

} // namespace datagen
