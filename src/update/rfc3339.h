#pragma once
// Internet date-times: "2026-12-16T17:45:00Z", "2026-12-16t17:45:00.25+01:00".
#include <string_view>

namespace sproutle::update {

// True when `text` is a complete RFC 3339 date-time: real calendar day, hours 00-23, minutes
// 00-59, seconds 00-60 (a leap second), optional fraction, and "Z" or a ±hh:mm offset.
bool isRfc3339DateTime(std::string_view text);

}  // namespace sproutle::update
