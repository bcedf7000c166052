/*
 * Reads the system clock as local calendar fields and renders such fields as one line, in English
 * whatever the locale.
 */
#include "platform/LocalTime.h"

#include <cstdio>
#include <ctime>

namespace platform {

LocalTime GetLocalTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    LocalTime time;
    // tm counts years from 1900 and months from 0, so 126 and 11 become 2026 and 12.
    time.year = local.tm_year + 1900;
    time.month = local.tm_mon + 1;
    time.day = local.tm_mday;
    time.weekday = local.tm_wday;
    time.hour = local.tm_hour;
    time.minute = local.tm_min;
    time.second = local.tm_sec;
    return time;
}

std::string FormatFixedTime(const LocalTime& time)
{
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[]
        = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[64];
    // Both indexes wrap into their tables, even from negative values: weekday -1 gives 6, Sat, and
    // month 0 gives 11, Dec.
    std::snprintf(text, sizeof(text), "%s %s %2d %02d:%02d:%02d %d\n", kDays[(time.weekday % 7 + 7) % 7],
        kMonths[((time.month - 1) % 12 + 12) % 12], time.day, time.hour, time.minute, time.second, time.year);
    return text;
}

} // namespace platform
