#include "logic/NecessaryObjects.h"

#include "logic/LevelDocument.h"

namespace tovak::brakken::logic {

void NecessaryObjects::load(const LevelDocument& document, const std::string& path)
{
    m_num = document.get_uint(path + "/@num", 0);
    m_output_group = document.get_uint(path + "/@output_group", 0);
}

} // namespace tovak::brakken::logic
