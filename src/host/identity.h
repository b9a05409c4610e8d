#pragma once
// Who the program is.
namespace sproutle::host {

inline constexpr const char* kProductName = "sproutle";
inline constexpr const char* kVersion = "0.2.4";
inline constexpr const char* kIdentifier = "com.tavimo.sproutle";
inline constexpr const char* kWindowTitle = "sproutle";

}  // namespace sproutle::host
