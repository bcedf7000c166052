#include "engine/widgets/WidgetSeams.h"

#include "engine/graphics/TestFont.h"

namespace Engine {

namespace {
WidgetSeams* gFirstApplication = nullptr;
}

WidgetSeams::WidgetSeams()
{
    if (gFirstApplication == nullptr)
        gFirstApplication = this;
}

WidgetSeams::~WidgetSeams()
{
    if (gFirstApplication == this)
        gFirstApplication = nullptr;
}

WidgetSeams* WidgetSeams::GetApplication() { return gFirstApplication; }

void WidgetSeams::SetCursor(int) { }

bool WidgetSeams::UsesHardware3D() { return false; }

void WidgetSeams::SetClipboard(const std::string&) { }

std::string WidgetSeams::GetClipboard() { return std::string(); }

bool WidgetSeams::RunStep(bool& updated)
{
    updated = false;
    return false;
}

bool WidgetSeams::KillDialog(int) { return false; }

DialogListener* WidgetSeams::GetDialogListener() { return nullptr; }

Font* WidgetSeams::CreateSysFont(const std::string&, int, int, bool, bool, bool)
{
    // Until the system fonts land, the fixed-advance font stands in: it measures wide text,
    // which the widgets need for labels and for typed characters.
    return new TestFont();
}

Font* CreateDefaultWidgetFont(WidgetSeams* app, const std::string& face, int pointSize, int charSet)
{
    if (app == nullptr)
        app = WidgetSeams::GetApplication();
    if (app != nullptr)
        return app->CreateSysFont(face, pointSize, charSet);
    return new TestFont();
}

} // namespace Engine
