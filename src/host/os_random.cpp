/*
 * Fills a buffer from the system's generator, with one call on Windows and a loop over getrandom
 * elsewhere.
 */
#include "host/os_random.h"

#ifdef _WIN32
#include <windows.h>
#include <bcrypt.h>
#else
#include <sys/random.h>

#include <cerrno>
#endif

namespace sproutle::host {

#ifdef _WIN32

bool fillRandomBytes(std::uint8_t* out, std::size_t count) {
  return BCRYPT_SUCCESS(BCryptGenRandom(nullptr, out, static_cast<ULONG>(count), BCRYPT_USE_SYSTEM_PREFERRED_RNG));
}

#else

bool fillRandomBytes(std::uint8_t* out, std::size_t count) {
  while (count > 0) {
    ssize_t got = getrandom(out, count, 0);
    if (got < 0) {
      // A signal arrived before any byte was written, so the same request is repeated.
      if (errno == EINTR) continue;
      return false;
    }
    // getrandom may return fewer bytes than asked; the next round fills the rest.
    out += got;
    count -= static_cast<std::size_t>(got);
  }
  return true;
}

#endif

}  // namespace sproutle::host
