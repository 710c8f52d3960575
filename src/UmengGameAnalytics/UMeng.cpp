/*
 * Starts analytics with the app key from the current SDK settings and keeps its logging off; later
 * instances return at once.
 */
#include "UmengGameAnalytics/UMeng.h"

#include "Platform/Ads/SdkSettings.h"
#include "Platform/Analytics/Analytics.h"
#include "Platform/Core/Log.h"
#include "Platform/Data/Reflect.h"

REGISTER_COMPONENT(UMeng);

void UMeng::Start() {
    if (IsInit) return;
    IsInit = true;
    Log::Info("UMeng");
    Analytics::Start(SdkSettings::Current().analyticsAppKey, Channel);
    Analytics::SetLogging(false);
}
