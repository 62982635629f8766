#pragma once
// The start-up pass of the one-per-class bases. C++ cannot list the subclasses of a
// class, so the game's start-up code registers each concrete class here once:
//
//     SingletonRegistry::RegisterAutoInitialize<VelmoraTools::StateMachineUpdater>();
//     SingletonRegistry::RegisterAsset<VelmoraTools::BuildSetting>();
//     SingletonRegistry::RunStartup(world);  // before the first scene loads
//
// RunStartup gives every registered SingletonAutoInitialize class an object named
// after its full class name, kept across scene changes, with one component of that
// class; and loads every registered SingletonAsset from
// "<resources folder>/<filename>.json", calling Initialize on it. A missing asset
// file is skipped silently; a malformed one is logged and skipped.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/Json.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "foundation/FullClassName.h"
#include "foundation/SingletonAsset.h"
#include "foundation/SingletonAutoInitialize.h"

namespace VelmoraTools::Core::DesignPatterns {

class SingletonRegistry {
public:
    using Creator = std::function<void(engine::World&)>;
    using Loader = std::function<std::unique_ptr<SingletonAsset<>>(const std::string& path)>;

    template <class T>
    static void RegisterAutoInitialize() {
        static_assert(std::is_base_of_v<SingletonAutoInitialize<>, T> && !std::is_abstract_v<T>,
                      "only concrete SingletonAutoInitialize classes start up");
        AddAutoInitialize(typeid(T), FullClassName<T>(), [](engine::World& world) {
            engine::SceneObject& host = world.CreateObject(FullClassName<T>());
            world.DontDestroyOnLoad(host);
            host.AddComponent<T>();
        });
    }

    template <class T>
    static void RegisterAsset() {
        static_assert(std::is_base_of_v<SingletonAsset<>, T> && !std::is_abstract_v<T>,
                      "only concrete SingletonAsset classes are loaded");
        static_assert(
            requires { T::SINGLETON_ASSET_ATTRIBUTE.Filename(); },
            "a SingletonAsset class names its file with SINGLETON_ASSET_ATTRIBUTE");
        AddAsset(typeid(T), T::SINGLETON_ASSET_ATTRIBUTE.Filename(),
                 [](const std::string& path) -> std::unique_ptr<SingletonAsset<>> {
                     auto asset = std::make_unique<T>();
                     if (!engine::LoadJsonFile(path, *asset)) return nullptr;
                     return asset;
                 });
    }

    // Creates the start-up components in `world` and loads the assets.
    static void RunStartup(engine::World& world);

    // Folder the asset filenames are relative to (default, or after setting it empty:
    // the content root's data/ folder, see engine::Application::ContentRoot).
    static void SetResourcesFolder(std::string folder);
    static std::string ResourcesFolder();

    // Forgets every registration and frees the loaded assets.
    static void Clear();

private:
    static void AddAutoInitialize(std::type_index type, const std::string& name, Creator creator);
    static void AddAsset(std::type_index type, std::string filename, Loader loader);
};

}  // namespace VelmoraTools::Core::DesignPatterns
