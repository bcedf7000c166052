#pragma once

// The button of a dialog, drawn from a nine-part component image.

#include "engine/widgets/ButtonWidget.h"

namespace Engine {

class DialogButton : public ButtonWidget {
public:
    Image* mComponentImage;
    int mTranslateX = 1; // shift of the face and label while pressed
    int mTranslateY = 1;
    int mTextOffsetX = 0;
    int mTextOffsetY = 0;

    DialogButton(Image* componentImage, int id, ButtonListener* listener);
    ~DialogButton() override;

    void Draw(Graphics* g) override;
};

} // namespace Engine
