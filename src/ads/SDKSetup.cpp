/*
 * Creates the three persistent service objects, using the SDK object's name as the mark that setup
 * has already happened. The attribution component is added before VelmoraSDK, whose own creation
 * step adds and initialises the managers.
 */
#include "ads/SDKSetup.h"

#include "ads/AnalyticsServiceManager.h"
#include "ads/AttributionServiceManager.h"
#include "ads/VelmoraSDK.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

namespace DulmoSDK {

bool SDKSetup::SetupSDK(engine::World& world) {
    // Only this one name is checked; the other two objects are not looked for.
    if (world.Find(SDK_OBJECT_NAME) != nullptr) return false;
    engine::SceneObject& attribution = world.CreateObject("AttributionService");
    world.DontDestroyOnLoad(attribution);
    attribution.AddComponent<Analytics::AttributionServiceManager>();

    engine::SceneObject& sdk = world.CreateObject(SDK_OBJECT_NAME);
    world.DontDestroyOnLoad(sdk);
    sdk.AddComponent<VelmoraSDK>();

    engine::SceneObject& analytics = world.CreateObject("AnalyticsService");
    world.DontDestroyOnLoad(analytics);
    analytics.AddComponent<Analytics::AnalyticsServiceManager>();
    return true;
}

}  // namespace DulmoSDK
