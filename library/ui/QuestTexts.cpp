// Translated texts of the quests, laid over the loaded ones by path.
#include "library/ui/Quests.h"
#include "library/ui/XmlNode.h"

namespace tovak {
namespace ui {
namespace quests {
namespace {

// Walks a loaded quest and looks up each of its texts under a path built from names and from
// positions counted from one. Only texts are replaced; the structure stays as the dialog file gave
// it. The reader is kept by reference and must outlive the overlay.
class TextOverlay {
public:
    explicit TextOverlay(const xml::XmlNodeReader& reader) : m_reader(reader) { }

    void quest(Quest& quest, const std::string& prefix) const
    {
        // With the prefix "en" a quest q is found at "en/quests/q"; an empty prefix adds no
        // leading slash.
        const std::string path = (prefix.empty() ? "" : prefix + "/") + "quests/" + quest.m_name;
        text(path, "header", quest.m_header);
        for (auto& [name, sub] : quest.m_sub_quests) {
            const std::string sub_path = path + "/sub_quests/" + name;
            text(sub_path, "header", sub->m_header);
            if (sub->m_dialog)
                dialog(*sub->m_dialog, sub_path + "/dialog");
        }
    }

private:
    // Phrases by their position among all steps; every question of a dialog at one path.
    void dialog(QuestDialog& dialog, const std::string& path) const
    {
        // Questions count as positions too: for phrase, question, phrase the paths end in
        // phrase_1, question and phrase_3.
        for (size_t k = 0; k < dialog.m_steps.size(); ++k) {
            QuestDialogStep& step = dialog.m_steps[k];
            if (step.m_phrase)
                text(path + "/phrase_" + std::to_string(k + 1), "text", step.m_phrase->m_text);
            else if (step.m_question)
                question(*step.m_question, path + "/question");
        }
    }

    void question(QuestDialogQuestion& question, const std::string& path) const
    {
        text(path, "text", question.m_text);
        for (size_t j = 0; j < question.m_answers.size(); ++j) {
            QuestDialogAnswer& answer = *question.m_answers[j];
            const std::string answer_path = path + "/answer_" + std::to_string(j + 1);
            text(answer_path, "text", answer.m_text);
            // A nested dialog continues right at the answer's path without a "/dialog" part, as in
            // "question/answer_2/phrase_1".
            if (answer.m_dialog)
                dialog(*answer.m_dialog, answer_path);
        }
    }

    void text(const std::string& path, const char* attribute, std::wstring& target) const
    {
        std::wstring value;
        // The target is written only when the attribute is found, which is what keeps the loaded
        // text otherwise.
        if (xml::get_attribute(m_reader, path, attribute, value))
            target = m_reader.shown(value);
    }

    const xml::XmlNodeReader& m_reader;
};

} // namespace

bool load_texts(const std::string& path, const std::string& prefix, Quests& table)
{
    xml::XmlNodeReader reader;
    // The result is kept for the end instead of being tested at once, because a file broken
    // part-way can still have nodes to use.
    const bool whole = reader.load(path);
    if (reader.nodes().empty())
        return false;
    const TextOverlay overlay(reader);
    for (auto& entry : table.m_quests)
        overlay.quest(*entry.second, prefix);
    return whole;
}

} // namespace quests
} // namespace ui
} // namespace tovak
