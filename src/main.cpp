#include <cstdio>

int main() {
  std::puts("sproutle " SPROUTLE_VERSION);
  return 0;
}
