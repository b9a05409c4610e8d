// libcurl is opened when the network is first used, not when the program starts: it and the two
// dozen libraries it needs (TLS, Kerberos, LDAP, SSH...) would otherwise be mapped and linked
// before the window opens. The functions below have libcurl's own names and forward to the
// library's; without the library every call fails as curl's own calls fail.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>
#include <mutex>

namespace {

// The table of libcurl entry points the forwarders call through. Each field takes its type from
// the header's own declaration, so a pointer always has the signature callers compile against.
// `loaded` is true only when all the pointers are set, so a forwarder tests that one flag and no
// single pointer.
struct CurlFunctions {
  bool loaded = false;
  decltype(&curl_global_init) globalInit = nullptr;
  decltype(&curl_easy_init) easyInit = nullptr;
  decltype(&curl_easy_cleanup) easyCleanup = nullptr;
  decltype(&curl_easy_setopt) easySetopt = nullptr;
  decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
  decltype(&curl_easy_perform) easyPerform = nullptr;
  decltype(&curl_easy_strerror) easyStrerror = nullptr;
  decltype(&curl_multi_init) multiInit = nullptr;
  decltype(&curl_multi_cleanup) multiCleanup = nullptr;
  decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
  decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
  decltype(&curl_multi_perform) multiPerform = nullptr;
  decltype(&curl_multi_poll) multiPoll = nullptr;
  decltype(&curl_multi_wakeup) multiWakeup = nullptr;
  decltype(&curl_multi_info_read) multiInfoRead = nullptr;
  decltype(&curl_slist_append) slistAppend = nullptr;
  decltype(&curl_slist_free_all) slistFreeAll = nullptr;
};

// F is deduced from the field passed in, so the cast follows that field's type. A missing symbol
// leaves null in `out` and answers false, which ends the && chain in load() at that name.
template <typename F>
bool find(void* library, const char* name, F& out) {
  out = reinterpret_cast<F>(dlsym(library, name));
  return out != nullptr;
}

CurlFunctions load() {
  CurlFunctions f;
  // RTLD_NOW resolves the library's undefined functions here, so a broken dependency shows as a
  // failed open and not in the middle of a transfer. RTLD_LOCAL keeps its symbols out of the
  // global scope; dlsym on this handle finds the library's functions, not the forwarders of the
  // same names below.
  void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (!library) return f;
  f.loaded = find(library, "curl_global_init", f.globalInit) && find(library, "curl_easy_init", f.easyInit) &&
             find(library, "curl_easy_cleanup", f.easyCleanup) && find(library, "curl_easy_setopt", f.easySetopt) &&
             find(library, "curl_easy_getinfo", f.easyGetinfo) && find(library, "curl_easy_perform", f.easyPerform) &&
             find(library, "curl_easy_strerror", f.easyStrerror) && find(library, "curl_multi_init", f.multiInit) &&
             find(library, "curl_multi_cleanup", f.multiCleanup) &&
             find(library, "curl_multi_add_handle", f.multiAddHandle) &&
             find(library, "curl_multi_remove_handle", f.multiRemoveHandle) &&
             find(library, "curl_multi_perform", f.multiPerform) && find(library, "curl_multi_poll", f.multiPoll) &&
             find(library, "curl_multi_wakeup", f.multiWakeup) &&
             find(library, "curl_multi_info_read", f.multiInfoRead) &&
             find(library, "curl_slist_append", f.slistAppend) && find(library, "curl_slist_free_all", f.slistFreeAll);
  // A library missing any of them is too old: none of it is used (it stays mapped, unused).
  if (!f.loaded) f = CurlFunctions{};
  return f;
}

// A failed load is remembered as well: later calls see `loaded` false and do not try to open the
// library again.
const CurlFunctions& curl() {
  static const CurlFunctions functions = load();  // once, whichever thread comes first
  return functions;
}

}  // namespace

extern "C" {

CURLcode curl_global_init(long flags) {
  return curl().loaded ? curl().globalInit(flags) : CURLE_FAILED_INIT;
}

// Null without the library, so callers get no handle, and the functions below that need one refuse
// null.
CURL* curl_easy_init(void) { return curl().loaded ? curl().easyInit() : nullptr; }

void curl_easy_cleanup(CURL* handle) {
  if (handle && curl().loaded) curl().easyCleanup(handle);
}

// Every option's value is one of a few kinds, told apart by the option's number.
CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
  // The handle is tested first, so a null one is refused without opening the library.
  if (!handle || !curl().loaded) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, option);
  CURLcode result;
  // The kinds sit in bands of 10000, tested in rising order: CURLOPT_TIMEOUT (13) is read as a
  // long, CURLOPT_URL (10002) as a pointer, CURLOPT_WRITEFUNCTION (20011) as a function. va_arg
  // must name the type the caller really passed, so a numeric option needs a long, not a plain
  // int.
  if (option < CURLOPTTYPE_OBJECTPOINT) {
    result = curl().easySetopt(handle, option, va_arg(args, long));
  } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
    result = curl().easySetopt(handle, option, va_arg(args, void*));
  } else if (option < CURLOPTTYPE_OFF_T) {
    using AnyFunction = void (*)();
    // va_arg needs a type that becomes a pointer by adding `*`, which a spelled-out function
    // pointer type does not, hence the alias.
    result = curl().easySetopt(handle, option, va_arg(args, AnyFunction));
  } else if (option < CURLOPTTYPE_BLOB) {
    result = curl().easySetopt(handle, option, va_arg(args, curl_off_t));
  } else {
    result = curl().easySetopt(handle, option, va_arg(args, void*));
  }
  // The result is held in a variable so that every branch passes through va_end before returning.
  va_end(args);
  return result;
}

// Every piece of information is written through a pointer.
CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...) {
  if (!handle || !curl().loaded) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, info);
  // One void* serves for all kinds: the library knows from `info` what type to write there.
  void* out = va_arg(args, void*);
  va_end(args);
  return curl().easyGetinfo(handle, info, out);
}

CURLcode curl_easy_perform(CURL* handle) {
  return handle && curl().loaded ? curl().easyPerform(handle) : CURLE_FAILED_INIT;
}

const char* curl_easy_strerror(CURLcode code) {
  // The fallback is a string literal, so as with curl's own messages the caller must not free it.
  return curl().loaded ? curl().easyStrerror(code) : "the network library (libcurl) could not be loaded";
}

CURLM* curl_multi_init(void) { return curl().loaded ? curl().multiInit() : nullptr; }

CURLMcode curl_multi_cleanup(CURLM* multi) {
  return multi && curl().loaded ? curl().multiCleanup(multi) : CURLM_BAD_HANDLE;
}

// Only `multi` is checked here; a null `handle` is left for the library to judge.
CURLMcode curl_multi_add_handle(CURLM* multi, CURL* handle) {
  return multi && curl().loaded ? curl().multiAddHandle(multi, handle) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* handle) {
  return multi && curl().loaded ? curl().multiRemoveHandle(multi, handle) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
  return multi && curl().loaded ? curl().multiPerform(multi, running) : CURLM_BAD_HANDLE;
}

// Without the library this returns at once instead of waiting up to `timeoutMs`, and `ready` is
// not written, so a loop must look at the result code.
CURLMcode curl_multi_poll(CURLM* multi, struct curl_waitfd extra[], unsigned int count, int timeoutMs, int* ready) {
  return multi && curl().loaded ? curl().multiPoll(multi, extra, count, timeoutMs, ready) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_wakeup(CURLM* multi) {
  return multi && curl().loaded ? curl().multiWakeup(multi) : CURLM_BAD_HANDLE;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* left) {
  // Set before the check, so `left` holds 0 even when there is no library to write it.
  if (left) *left = 0;
  return multi && curl().loaded ? curl().multiInfoRead(multi, left) : nullptr;
}

// Null means failure; the list passed in is then untouched and still the caller's to free.
struct curl_slist* curl_slist_append(struct curl_slist* list, const char* text) {
  return curl().loaded ? curl().slistAppend(list, text) : nullptr;
}

void curl_slist_free_all(struct curl_slist* list) {
  if (list && curl().loaded) curl().slistFreeAll(list);
}

}  // extern "C"
