/*
 * Turns 16 GUID bytes into a 32-character identifier, checks stored ones, and makes one when the
 * save name is first asked for.
 */
#include "Core/ProgressCampaignPlayer.h"
#include "platform/Guid.h"

namespace tovak::brakken::core {
namespace {

// The digit of each 4-bit value: 0 is written "1", 9 is "0", 10 is "A".
constexpr char kDigits[] = "1234567890ABCDEF";

} // namespace

std::string CampaignPlayer::format_identifier(const std::array<uint8_t, 16>& guid)
{
    std::string text;
    for (size_t word = 0; word < 4; ++word) {
        uint32_t value = 0;
        // The low byte goes first, and digits are taken from the low end too, so a first byte of
        // 0xA0 gives "1A".
        for (size_t i = 0; i < 4; ++i)
            value |= static_cast<uint32_t>(guid[word * 4 + i]) << (8 * i);
        for (int digit = 0; digit < 8; ++digit, value >>= 4)
            text += kDigits[value & 0xF];
    }
    return text;
}

bool CampaignPlayer::is_valid_identifier(const std::string& text)
{
    return text.size() == 32 && text.find_first_not_of(kDigits) == std::string::npos;
}

std::string CampaignPlayer::save_name()
{
    if (m_identifier.empty())
        m_identifier = format_identifier(platform::NewGuid());
    // The suffix is not stored, so all modes share one identifier.
    return m_mode != kModeCampaign ? m_identifier + "S" : m_identifier;
}

} // namespace tovak::brakken::core
