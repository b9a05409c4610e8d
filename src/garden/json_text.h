#pragma once
// Compact JSON text written the way the save format expects: no spaces, whole numbers without a
// fraction, other numbers in the shortest form that reads back to the same double.
#include <nlohmann/json.hpp>
#include <string>

namespace sproutle::garden {

// A double as a JSON number: whole values within 2^53 become integers, so they are written "20".
nlohmann::ordered_json jsonNumber(double value);

// The shortest text that reads back to the same double, in the familiar script-language form:
// 0.1, 20, 1e+21, 1.5e-7.
std::string numberText(double value);

std::string jsonText(const nlohmann::ordered_json& value);

}  // namespace sproutle::garden
