#pragma once

// The engine's message box: a header line, word-wrapped body lines and a footer line over a
// nine-part background (or a drawn grey box with a shadow), with one or two buttons in a row,
// draggable, modal or not. The id of the clicked button is its result.

#include "engine/widgets/ButtonListener.h"
#include "engine/widgets/Widget.h"

#include <memory>
#include <string>

namespace Engine {

class DialogButton;
class DialogListener;
class Font;
class Image;
class WidgetSeams;

// The labels of the stock buttons.
extern std::wstring DIALOG_YES_STRING;
extern std::wstring DIALOG_NO_STRING;
extern std::wstring DIALOG_OK_STRING;
extern std::wstring DIALOG_CANCEL_STRING;

class Dialog : public Widget, public ButtonListener {
public:
    enum ButtonMode { BUTTONS_NONE = 0, BUTTONS_YES_NO = 1, BUTTONS_OK_CANCEL = 2, BUTTONS_FOOTER = 3 };
    enum ButtonId { ID_YES = 1000, ID_NO = 1001, ID_OK = 1000, ID_CANCEL = 1001 };
    enum ColorIndex {
        COLOR_HEADER = 0,
        COLOR_LINES = 1,
        COLOR_FOOTER = 2,
        COLOR_BUTTON_TEXT = 3,
        COLOR_BUTTON_TEXT_HILITE = 4,
        COLOR_BKG = 5,
        COLOR_OUTLINE = 6,
    };
    static constexpr int NoResult = 2147483647;

    DialogListener* mDialogListener;
    Image* mComponentImage;
    std::unique_ptr<DialogButton> mYesButton;
    std::unique_ptr<DialogButton> mNoButton;
    std::wstring mDialogHeader;
    std::wstring mDialogFooter;
    std::wstring mDialogLines;
    int mButtonMode;
    std::unique_ptr<Font> mHeaderFont;
    std::unique_ptr<Font> mLinesFont;
    int mTextAlign = 0;
    int mLineSpacingOffset = 0;
    int mButtonHeight;
    WidgetInsets mBackgroundInsets;
    WidgetInsets mContentInsets{24, 24, 24, 24};
    int mSpaceAfterHeader = 10;
    bool mDragging = false;
    int mDragMouseX = 0;
    int mDragMouseY = 0;
    int mId;
    bool mIsModal;
    int mResult = NoResult;
    int mButtonHorzSpacing = 8;
    int mButtonSidePadding = 0;

    Dialog(Image* componentImage, Image* buttonComponentImage, int dialogId, bool isModal,
        const std::wstring& dialogHeader, const std::wstring& dialogLines, const std::wstring& dialogFooter,
        int buttonMode);
    ~Dialog() override;

    virtual void SetButtonFont(Font* font);
    virtual void SetHeaderFont(Font* font);
    virtual void SetLinesFont(Font* font);
    virtual int GetPreferredHeight(int width);
    virtual bool IsModal();
    virtual int WaitForResult(bool autoKill = true);

    void OnAddedToManager(WidgetManager* manager) override;
    void OnRemovedFromManager(WidgetManager* manager) override;
    void Draw(Graphics* g) override;
    void OrderChanged() override;
    void SetColor(int index, const Color& color) override;
    using Widget::Resize;
    void Resize(int x, int y, int width, int height) override;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseUp(int x, int y, int button, int clickCount) override;
    void MouseDrag(int x, int y) override;

    using ButtonListener::OnButtonDown;
    void OnButtonDown(int id) override;
    void OnButtonClicked(int id) override;

private:
    // What a running WaitForResult learns when the dialog is deleted during one of its steps
    // (the application may remove and delete it there). Waits may nest: each links the outer.
    struct WaitState {
        bool mAlive = true;
        int mResult = NoResult;
        WaitState* mOuter = nullptr;
    };
    WaitState* mWaitState = nullptr;

    void EnsureFonts();
    WidgetSeams* GetApp() const;
};

} // namespace Engine
