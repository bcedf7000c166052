#pragma once

// What the widget toolkit needs of the application object. The application object derives from
// this interface and fills it; until it exists, tests and tools pass their own. Every operation
// has a harmless default so that a widget tree runs without any application at all.

#include <string>

namespace Engine {

class DialogListener;
class Font;

class WidgetSeams {
public:
    WidgetSeams();
    virtual ~WidgetSeams();

    WidgetSeams(const WidgetSeams&) = delete;
    WidgetSeams& operator=(const WidgetSeams&) = delete;

    // The edit widget accepts typed characters above 127.
    bool mAllowExtendedChars = true;

    // Cursor numbers: 0 arrow, 1 hand, 2 drag, 3 text beam.
    virtual void SetCursor(int cursorNum);

    // The display draws through Direct3D.
    virtual bool UsesHardware3D();

    // Narrow (Windows-1251) clipboard text.
    virtual void SetClipboard(const std::string& text);
    virtual std::string GetClipboard();

    // One step of the main loop, used by modal waits; false when the application stops.
    virtual bool RunStep(bool& updated);

    // Removes (and deletes) the dialog with this id; false when there is none.
    virtual bool KillDialog(int dialogId);

    // The listener a new dialog reports to (the application itself).
    virtual DialogListener* GetDialogListener();

    // A system font of the face; the widgets' default fonts come from here. The default gives
    // a font that measures and draws wide text, so default labels stay visible.
    virtual Font* CreateSysFont(const std::string& face, int pointSize, int charSet, bool bold = false,
        bool italic = false, bool underline = false);

    // The application the widgets made without a manager fall back to (the first one made;
    // null when there is none).
    static WidgetSeams* GetApplication();
};

// The default font of the widgets when no application is known.
Font* CreateDefaultWidgetFont(WidgetSeams* app, const std::string& face, int pointSize, int charSet);

} // namespace Engine
