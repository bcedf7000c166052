#pragma once
// The ten best campaign times: player names and times read from the session's best results,
// with the default rows of the texts added while there are none. The results can be cleared
// after a confirmation.
#include "gui/screens/BasicScreen.h"
#include "library/ui/gui/ImageTextPushButton.h"
#include "library/ui/gui/StringSpot.h"

#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

namespace tovak::brakken::gui {

// "HH:MM:SS", each part at least two digits; the hours are not bounded (360000 s: "100:00:00").
std::wstring result_time_text(int seconds);

class BestResultsScreen : public BasicScreen {
public:
    explicit BestResultsScreen(ScreenSystem& system);
    ~BestResultsScreen() override;

    // Builds the rows again (after a clearing, the default rows come back).
    void on_activated() override;
    void on_escape_key() override;
    void on_screen_control_draw(Engine::Graphics& g) override;

    // Asks for the confirmation; the results go only when it is accepted.
    void on_clear();
    void on_clear_confirmed();

    // Name and time of each row shown, in order.
    const std::vector<boost::shared_ptr<tovak::ui::StringSpot>>& row_texts() const { return m_rows; }
    const tovak::ui::ImageTextPushButton& clear_button() const { return m_clear; }

private:
    tovak::ui::ImageTextPushButton m_cancel;
    tovak::ui::ImageTextPushButton m_clear;
    std::vector<boost::shared_ptr<tovak::ui::StringSpot>> m_rows;
};

} // namespace tovak::brakken::gui
