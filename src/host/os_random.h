#pragma once
// Cryptographically strong random bytes from the operating system.
#include <cstddef>
#include <cstdint>

namespace sproutle::host {

// False only when the system refused to give randomness (the buffer is then unusable).
bool fillRandomBytes(std::uint8_t* out, std::size_t count);

}  // namespace sproutle::host
