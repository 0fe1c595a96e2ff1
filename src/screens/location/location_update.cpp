#include "controls/error_click.h"
#include "screens/location/location_post_effect.h"
#include "screens/location/location_screen.h"

int LocationScreen::s_lastBanditIndex = -1;

bool LocationScreen::Load(float dt) { return AScreen::Load(dt); }

bool LocationScreen::FreeResources(float dt) { return AScreen::FreeResources(dt); }

void LocationScreen::OnFrame(float) {}

void LocationScreen::RenderLayer(const std::string&) {}

void LocationScreen::OnEvent(const Event&) {}

void LocationScreen::AddPostEffect(const std::shared_ptr<ILocationPostEffect>& effect) {
  m_postEffects.push_back(effect);
}

void LocationScreen::AddErrorClick(const std::shared_ptr<ErrorClick>& click) {
  m_errorClicks.push_back(click);
}

void LocationScreen::UpdateSearchItems(float, bool) {}

void LocationScreen::UpdateBandits(float) {}

void LocationScreen::FinishPendingAnimations(float) {}

void LocationScreen::RebuildImagePanelWithFlyingPieces() {}

void LocationScreen::SyncInventoryWithLocation() {}
