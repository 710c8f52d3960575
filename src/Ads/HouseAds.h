#pragma once
#include "Platform/Ads/AdOverlayView.h"

// The house adverts the simulated networks show: the game's own two modes, in the player's language.
// Creative 0 is the Infection mode, 1 the Rescue campaign.
namespace HouseAds {
AdOverlay::Creative Creative(int creative, bool chinese);
}
