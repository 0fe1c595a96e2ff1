#include "core/debug_font.h"

#include <memory>
#include <utility>
#include <string>

#include <hge.h>

#include "core/debug.h"
#include "hgefont.h"

namespace {

const char kSystemFontPath[] = "assets/system/font/font.fnt";

int g_init_calls = 0;
std::shared_ptr<hgeFont> g_system_font;

}  // namespace

void InitDebug() {
  if (++g_init_calls > 1) throw crush_exception("src\\debug.cpp", 20, "Second time init debug.");
  auto font = std::make_unique<hgeFont>(kSystemFontPath, false);
  // A missing, malformed or bitmap-less file gives a font without glyphs; a
  // file there that could not be read (the font's or its bitmap's) says why.
  if (font->GetHeight() <= 0.0f) {
    HGE* hge = hgeCreate(HGE_VERSION);
    const std::string failure = hge ? hge->Resource_GetLoadFailure() : "";
    if (hge) hge->Release();
    throw crush_exception("src\\debug.cpp", 27,
                          std::string("not found system font file: ") + kSystemFontPath +
                              (failure.empty() ? "" : " (" + failure + ")"));
  }
  font->SetColor(0xFF000000);
  g_system_font = std::move(font);
}

void ShutdownDebug() { g_system_font.reset(); }

hgeFont* GetDebugFont() { return g_system_font.get(); }

std::shared_ptr<hgeFont> ShareDebugFont() { return g_system_font; }
