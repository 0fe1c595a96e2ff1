/*
 * Keeps the one program-wide engine behind a mutex: hgeCreate builds it through the set factory on
 * first use and counts references, hgeInstall puts in an engine its caller owns, and
 * ReleaseReference says when an owned engine's last reference is gone.
 */
#include <hge.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {

std::mutex g_mutex;
HGE* g_instance = nullptr;
int g_refs = 0;
bool g_owned = false;
hgeFactory g_factory = nullptr;

}  // namespace

HGE* hgeCreate(int ver) {
  // A wrong version gets null and takes no reference.
  if (ver != HGE_VERSION) return nullptr;
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_instance && g_factory) {
    g_instance = g_factory();
    // Only a factory-built engine is owned, so only it may be deleted on its last release.
    g_owned = g_instance != nullptr;
    g_refs = 0;
  }
  if (g_instance) ++g_refs;
  return g_instance;
}

void hgeSetFactory(hgeFactory factory) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_factory = factory;
}

void hgeInstall(HGE* engine) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_instance = engine;
  g_owned = false;
  g_refs = 0;
}

namespace hge_detail {

bool ReleaseReference(HGE* engine) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (engine != g_instance) return false;
  if (g_refs > 0) --g_refs;
  // An installed engine stays installed: tests create and release helpers freely.
  if (g_refs == 0 && g_owned) {
    g_instance = nullptr;
    g_owned = false;
    return true;
  }
  return false;
}

}  // namespace hge_detail

void HGE::System_Log(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  // Sized on a copy because each pass consumes its list; a failed format logs empty text.
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text;
  if (n > 0) {
    text.resize(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(&text[0], text.size(), format, args);
    text.resize(static_cast<std::size_t>(n));
  }
  va_end(args);
  System_LogText(text);
}
