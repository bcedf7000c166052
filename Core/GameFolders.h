#pragma once
// The game's folders and start-up names: the publisher's folder ("Data/publisher.xml") and the
// language ("Data/language_id.xml"), each read on first use and read again while still empty;
// and the data folder every data file is found under, kept in a normalised form.
#include <string>

namespace tovak::brakken {

std::string publisher_folder();
std::string language_id();
// Both are read again on their next use (another program folder).
void forget_start_up_names();

// Stores the folder normalised: lower case, "/" separators, a final "/", parent references
// resolved where they can be; a folder starting with "." is made absolute first.
void set_data_folder(const std::string& folder);
const std::string& data_folder();
// The data folder followed by the name (no separator is added).
std::string data_path(const std::string& name);

// The normalisation, against the given current folder. A folder that comes out empty is "./".
std::string normalised_data_folder(const std::string& folder, const std::string& current_folder);

} // namespace tovak::brakken
