// The points file the designer's S key writes: the axes as they stand and the ends, in the
// attribute form of the settings.
#include "tests/gears/GearsFixture.h"
#include "tests/support/OwnLog.h"

namespace {

using namespace gearstest;

class GearsPointsTest : public GearsTest { };

TEST_F(GearsPointsTest, TheAxesAndEndsAreWrittenInTheSettingsForm)
{
    GearsSettings s = settings({{100, 250}, {30.5f, -4}});
    s.m_start_point = 0;
    s.m_start_gear = 1;
    s.m_start_speed = 2.5f;
    s.m_finish_point = 1;
    s.m_finish_gear = 0;
    game.create(s);
    game.write_points(scratch / "gears_points.xml");
    const std::string expected = "<points\n"
                                 "  point0 = \"100; 250\"\n"
                                 "  point1 = \"30.5; -4\"\n"
                                 "/>\n"
                                 "\n"
                                 "<ends>\n"
                                 "  <start point=\"0\" gear=\"1\" speed = \"2.5\"/>\n"
                                 "  <finish point=\"1\" gear=\"0\"/>\n"
                                 "</ends>\n";
    const std::string written = platform::test::Slurp(scratch / "gears_points.xml");
    EXPECT_EQ(written, expected);
    EXPECT_EQ(written.size(), 146u);
}

TEST_F(GearsPointsTest, NumbersTakeSixSignificantDigits)
{
    // Axes lie within a few screens; the speed has no such bound and shows the long form.
    GearsSettings s = settings({{0.1f, 1234.5678f}, {-0.00001f, 1.0f / 3.0f}}, kTen, kTen, 1234567.0f);
    game.create(s);
    game.write_points(scratch / "points.xml");
    const std::string written = platform::test::Slurp(scratch / "points.xml");
    EXPECT_NE(written.find("  point0 = \"0.1; 1234.57\"\n"), std::string::npos) << written;
    EXPECT_NE(written.find("  point1 = \"-1e-05; 0.333333\"\n"), std::string::npos) << written;
    EXPECT_NE(written.find("speed = \"1.23457e+06\""), std::string::npos) << written;
}

TEST_F(GearsPointsTest, AFileThatCannotBeWrittenIsLoggedAndNothingElse)
{
    game.create(settings({{0, 0}, {100, 0}}));
    const std::string file = scratch / "no/such/folder/points.xml";
    game.write_points(file);
    EXPECT_NE(TestSupport::OwnLogText().find("Cannot write the gears points to " + file), std::string::npos);
}

} // namespace
