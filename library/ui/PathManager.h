#pragma once
// The program's folder, the user's data folder and the game's folder inside it; user files are
// placed in the game's folder, and resource paths under "data" are redirected into the language's
// sub-folder of "data".
#include <string>

namespace tovak {

class Logger;

namespace ui {

class PathManager {
public:
    // The one instance of the program.
    static PathManager& instance();

    // `log` receives the folders when they are computed ("UiWrapper.PathManager" when null).
    explicit PathManager(Logger* log = nullptr);

    // Stores the game folder's postfix ("Tovak/Brakken/Sample") and computes the folders.
    void init(const std::string& postfix);
    // The game's folder followed by `name`; the program's folder when there is no game folder.
    std::string user_path(const std::string& name);
    // The path lower-cased, with what comes after its "data" put under "data/" + the skin's suffix.
    // A path without "data" is not under the data folder and comes back lower-cased only.
    std::string resolve(const std::string& path) const;

    const std::string& program_folder() const { return m_program_folder; }
    const std::string& product_folder() const { return m_product_folder; }

private:
    void compute_folders();

    std::string m_postfix;
    std::string m_program_folder;
    std::string m_user_folder;
    std::string m_product_folder;
    Logger* m_log;
};

} // namespace ui
} // namespace tovak
