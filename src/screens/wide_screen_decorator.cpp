/*
 * Draws the bars that fill the desktop around the letterboxed game picture in full screen. Load
 * reads the bar texture named in the ini and builds two sprites from it, then Layout compares the
 * game's and the desktop's height-to-width ratios to choose textured side bars, black bars above
 * and below, or no bars. Each frame, Render first runs the pending Load once MayLoadNow allows it,
 * then draws the bars; side bars are hand-built quads from RenderSideBar.
 */
#include "screens/wide_screen_decorator.h"

#include <cstdint>
#include <string>
#include <utility>

#include "core/debug.h"
#include "desktop_settings.h"
#include "framework/agame_window.h"
#include "hgesprite.h"
#include "screens/splash_screen.h"

namespace {

const char* const kWideScreenDecoratorFile = "src\\wide_screen_decorator";
const char* const kSection = "wide_screen_decor_data";
const char* const kTextureKey = "texture_path";
const std::uint32_t kWhite = 0xFFFFFFFFu;
const std::uint32_t kBlack = 0xFF000000u;
const float kBarZ = 0.5f;

}  // namespace

WideScreenDecorator::WideScreenDecorator(HGE* engine, DesktopSize desktopSize)
    : m_hge(engine), m_desktopSize(std::move(desktopSize)) {
  if (!m_desktopSize) m_desktopSize = [](int& w, int& h) { return GetDesktopSize(w, h); };
}

WideScreenDecorator::~WideScreenDecorator() {
  m_spriteA.reset();
  m_spriteB.reset();
  m_hge = nullptr;
}

void WideScreenDecorator::Load() {
  const std::string path = m_hge->Ini_GetString(kSection, kTextureKey, "");
  // An empty path leaves both sprites null, so side bars later draw nothing, while black bars
  // still work.
  if (path.empty()) {
    m_hge->System_Log("%s", "no section: wide_screen_decor_data, key: texture_path");
  } else {
    const HTEXTURE texture = m_hge->Texture_Load(path.c_str());
    if (!texture) throw crush_exception(kWideScreenDecoratorFile, 102, "can't load texture: " + path);
    const float w = static_cast<float>(m_hge->Texture_GetWidth(texture, true));
    const float h = static_cast<float>(m_hge->Texture_GetHeight(texture, true));
    m_spriteA = std::make_unique<hgeSprite>(texture, 0.0f, 0.0f, w, h);
    m_spriteB = std::make_unique<hgeSprite>(texture, 0.0f, 0.0f, w, h);
    m_spriteB->SetFlip(true, false);
  }
  // Cleared even when no path was found, so Render reads the ini only once.
  m_reloadPending = false;
  Layout();
}

void WideScreenDecorator::Layout() {
  const float gw = static_cast<float>(m_hge->System_GetState(HGE_SCREENWIDTH));
  const float gh = static_cast<float>(m_hge->System_GetState(HGE_SCREENHEIGHT));
  if (gw <= 0.0f || gh <= 0.0f) {
    m_enabled = false;
    return;
  }
  int desktopWidth = 0, desktopHeight = 0;
  float dw = gw, dh = gh;  // no display known: nothing to fill
  // When the desktop is unknown or reports a non-positive size, dw and dh stay equal to the game
  // size, the ratios match, and the last branch disables the bars.
  if (m_desktopSize(desktopWidth, desktopHeight) && desktopWidth > 0 && desktopHeight > 0) {
    dw = static_cast<float>(desktopWidth);
    dh = static_cast<float>(desktopHeight);
  }
  const float ga = gh / gw;
  const float da = dh / dw;
  // Ratios are height over width, so a smaller desktop ratio means a wider desktop. For 1024 x 768
  // on 1920 x 1080: ga 0.75 > da 0.5625, scale 1.40625, and the picture spans 1440 pixels. Each
  // margin is then 240 pixels, about 170.7 game units, so barB runs from -170.7 to 0 and barA from
  // 1024 to 1194.7.
  if (ga > da) {
    const float scale = dh / gh;
    const float margin = (dw - gw * scale) / 2.0f / scale;  // in game units
    m_barB = hgeRect(-margin, 0.0f, 0.0f, gh);
    m_barA = hgeRect(gw, 0.0f, gw + margin, gh);
    m_sideBars = true;
    m_enabled = true;
  } else if (ga < da) {
    // t reduces to (dh - gh) / 2, so 1024 x 768 on 1280 x 1024 gives 128 above and 128 below.
    const float t = (gh * (dh / gh) - gh) / 2.0f;
    m_barB = hgeRect(0.0f, -t, gw, 0.0f);
    m_barA = hgeRect(0.0f, gh, gw, gh + t);
    m_sideBars = false;
    m_enabled = true;
  } else {
    m_enabled = false;
  }
}

bool WideScreenDecorator::MayLoadNow() const {
  const std::shared_ptr<IScreen> screen = AGameWindow::GetCurrentScreen();
  // With two or more splash steps left, one is running and the next may be readying ahead, so the
  // texture load waits; on any other screen it loads at once.
  if (const auto* splash = dynamic_cast<const SplashScreen*>(screen.get()))
    return splash->GetStepCount() < 2;
  return true;
}

void WideScreenDecorator::Render() {
  if (!m_hge || m_hge->System_GetState(HGE_WINDOWED)) return;
  if (m_reloadPending && MayLoadNow()) Load();
  if (!m_enabled) return;
  if (m_sideBars) {
    if (!m_spriteA || !m_spriteB) return;
    RenderSideBar(m_barA, *m_spriteA, false);
    RenderSideBar(m_barB, *m_spriteB, true);
    return;
  }
  // Texture 0 with a 1 x 1 region tinted black gives a flat colour, which RenderStretch spreads
  // over each bar rectangle.
  hgeSprite black(0, 0.0f, 0.0f, 1.0f, 1.0f);
  black.SetColor(kBlack);
  for (const hgeRect* bar : {&m_barA, &m_barB})
    black.RenderStretch(bar->x1, bar->y1, bar->x2, bar->y2);
}

void WideScreenDecorator::RenderSideBar(const hgeRect& bar, const hgeSprite& sprite,
                                        bool mirrored) {
  const HTEXTURE texture = sprite.GetTexture();
  const float tw = static_cast<float>(m_hge->Texture_GetWidth(texture));
  const float th = static_cast<float>(m_hge->Texture_GetHeight(texture));
  if (tw <= 0.0f || th <= 0.0f) return;
  // One texel per game unit across, starting at the edge next to the picture.
  const float uFar = (bar.x2 - bar.x1) / tw;
  // Mirroring swaps the u ends so u 0 always sits at the edge touching the picture: at x2 for the
  // left bar and at x1 for the right bar.
  const float uLeft = mirrored ? uFar : 0.0f;
  const float uRight = mirrored ? 0.0f : uFar;
  // v stops at the sprite's height over the texture's height, so only the image's rows are sampled
  // when the texture is taller than the image.
  const float vBottom = sprite.GetHeight() / th;

  hgeQuad quad;
  quad.tex = texture;
  quad.blend = sprite.GetBlendMode();
  const float xs[4] = {bar.x1, bar.x2, bar.x2, bar.x1};
  const float ys[4] = {bar.y1, bar.y1, bar.y2, bar.y2};
  const float us[4] = {uLeft, uRight, uRight, uLeft};
  const float vs[4] = {0.0f, 0.0f, vBottom, vBottom};
  for (int i = 0; i < 4; ++i) {
    quad.v[i].x = xs[i];
    quad.v[i].y = ys[i];
    quad.v[i].z = kBarZ;
    quad.v[i].col = kWhite;
    quad.v[i].tx = us[i];
    quad.v[i].ty = vs[i];
  }
  m_hge->Gfx_RenderQuad(&quad);
}
