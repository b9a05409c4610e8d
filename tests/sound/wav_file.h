#pragma once
// Writes mono float samples as a 16-bit WAV file, so a person can listen to what a test rendered.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace sproutle::sound::testing {

inline bool writeWav(const std::string& path, const std::vector<float>& samples, int rate = 48000) {
  std::ofstream file(path, std::ios::binary);
  if (!file) return false;
  auto put = [&](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) file.put(static_cast<char>((value >> (8 * i)) & 0xff));
  };
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  file.write("RIFF", 4);
  put(36 + dataBytes, 4);
  file.write("WAVEfmt ", 8);
  put(16, 4);
  put(1, 2);  // PCM
  put(1, 2);  // mono
  put(static_cast<std::uint32_t>(rate), 4);
  put(static_cast<std::uint32_t>(rate * 2), 4);
  put(2, 2);
  put(16, 2);
  file.write("data", 4);
  put(dataBytes, 4);
  for (float s : samples) {
    const auto value = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767));
    put(static_cast<std::uint16_t>(value), 2);
  }
  return static_cast<bool>(file);
}

}  // namespace sproutle::sound::testing
