/*
 * Opens libcurl at run time with dlopen, fills a CurlLibrary table with its functions through
 * dlsym and starts it with curl_global_init. LoadCurl tries each name in order, stops at the first
 * that opens, and gathers the system's reason for each name that fails. Curl runs it once through
 * a static initialiser and then gives every caller the same table, or null with the same stored
 * reason.
 */
#include "curl_library.h"

#include <dlfcn.h>

namespace {

// Stores the symbol cast to the field's pointer type. On a miss it writes the name to *missing.
template <typename Function>
bool Find(void* library, const char* name, Function& function, const char** missing) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  if (!function) *missing = name;
  return function != nullptr;
}

}  // namespace

bool LoadCurl(const std::vector<const char*>& names, CurlLibrary& curl,
              std::string* problem) {
  void* library = nullptr;
  const char* found = nullptr;
  std::string reasons;
  for (const char* name : names) {
    // RTLD_NOW resolves all of the library's symbols when it opens, so a broken library fails here
    // rather than at a later call. RTLD_LOCAL keeps its symbols out of the global namespace.
    library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (library) {
      found = name;
      break;
    }
    const char* error = dlerror();
    // When dlerror gives no text, the name itself goes into the list. Entries are joined with ";
    // ".
    reasons += (reasons.empty() ? "" : "; ") + std::string(error ? error : name);
  }
  if (!library) {
    *problem = "no libcurl (" + reasons + ")";
    return false;
  }
  const char* missing = nullptr;
  // The && chain stops at the first function not found, so missing names exactly that one.
  const bool complete =
      Find(library, "curl_global_init", curl.global_init, &missing) &&
      Find(library, "curl_easy_init", curl.easy_init, &missing) &&
      Find(library, "curl_easy_setopt", curl.easy_setopt, &missing) &&
      Find(library, "curl_easy_getinfo", curl.easy_getinfo, &missing) &&
      Find(library, "curl_easy_cleanup", curl.easy_cleanup, &missing) &&
      Find(library, "curl_multi_init", curl.multi_init, &missing) &&
      Find(library, "curl_multi_add_handle", curl.multi_add_handle, &missing) &&
      Find(library, "curl_multi_remove_handle", curl.multi_remove_handle, &missing) &&
      Find(library, "curl_multi_perform", curl.multi_perform, &missing) &&
      Find(library, "curl_multi_poll", curl.multi_poll, &missing) &&
      Find(library, "curl_multi_info_read", curl.multi_info_read, &missing) &&
      Find(library, "curl_multi_cleanup", curl.multi_cleanup, &missing) &&
      Find(library, "curl_slist_append", curl.slist_append, &missing) &&
      Find(library, "curl_slist_free_all", curl.slist_free_all, &missing);
  if (!complete) {
    *problem = std::string(found) + " lacks " + missing;
    return false;
  }
  // Kept loaded for the rest of the run: its own threads and handlers may
  // still point into it.
  const CURLcode started = curl.global_init(CURL_GLOBAL_DEFAULT);
  if (started != CURLE_OK) {
    *problem = std::string(found) + " did not start (curl_global_init: " +
               std::to_string(static_cast<int>(started)) + ")";
    return false;
  }
  return true;
}

const CurlLibrary* Curl(std::string* problem) {
  static CurlLibrary curl;
  static std::string why;
  // The OpenSSL build first, then the one Debian links against GnuTLS; both
  // keep the same interface.
  static const bool loaded = LoadCurl({"libcurl.so.4", "libcurl-gnutls.so.4"}, curl, &why);
  // The result is fixed at the first call, so a failed load is never retried and later callers get
  // the stored reason.
  if (!loaded && problem) *problem = why;
  return loaded ? &curl : nullptr;
}
