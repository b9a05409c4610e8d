#pragma once
// Text formats shared by the interface and the scene: coin amounts, durations and the fairy-gift day.
#include <functional>
#include <string>

#include "host/local_time.h"

namespace sproutle::ui {

// Writes a whole number with the user's digit grouping (the platform's groupLocale).
using DigitGrouping = std::function<std::string(long long)>;

// A count as the digit grouping takes it: rounded, and held within ±(2^53 - 1), so no stored
// number, however large, makes an undefined conversion (a NaN reads as 0).
long long groupableWhole(double value);

// Coin amounts: in full with grouping below 10,000, "12.3k" from 10,000, "1.2M" from 1,000,000.
std::string shortNumber(double value, const DigitGrouping& grouping);

// Grow times and absences: "45s", "9m 59s", "10m", "1h 30m".
std::string shortDuration(double seconds);

// The local date as year-month-day without leading zeros, such as 2026-1-5.
std::string giftDay(const host::LocalTime& date);

}  // namespace sproutle::ui
