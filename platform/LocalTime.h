#pragma once
// The wall-clock time in the user's time zone, for texts that show it (logs, reports).
#include <string>

namespace platform {

struct LocalTime {
    int year = 0; // e.g. 2026
    int month = 1; // 1..12
    int day = 1; // 1..31
    int weekday = 0; // 0 Sunday .. 6 Saturday
    int hour = 0;
    int minute = 0;
    int second = 0;
};

LocalTime GetLocalTime();
// The run-time library's fixed form, "Mon Dec 14 10:04:48 2026\n".
std::string FormatFixedTime(const LocalTime& time);

} // namespace platform
