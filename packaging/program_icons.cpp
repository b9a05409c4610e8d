// Writes the program icon as PNG files for the desktop's icon theme:
//   program_icons OUTPUT_DIR SIZE...  ->  OUTPUT_DIR/<n>x<n>/apps/com.tavimo.sproutle.png
// The icons come from the same drawing as the window icon, so the launcher and the window agree.
#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "host/identity.h"
#include "host/program_icon.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: program_icons OUTPUT_DIR SIZE...\n";
    return 2;
  }
  const std::filesystem::path outputDir = argv[1];
  for (int i = 2; i < argc; ++i) {
    std::string_view text = argv[i];
    int size = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    if (error != std::errc{} || end != text.data() + text.size() || size < 1 || size > 4096) {
      std::cerr << "program_icons: not a size: " << text << "\n";
      return 2;
    }
    const std::string edge = std::to_string(size);
    const std::filesystem::path folder = outputDir / (edge + "x" + edge) / "apps";
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    const std::filesystem::path file = folder / (std::string(sproutle::host::kIdentifier) + ".png");
    if (made || !sproutle::host::drawProgramIcon(size).writePng(file.string())) {
      std::cerr << "program_icons: cannot write " << file.string() << "\n";
      return 1;
    }
  }
  return 0;
}
