/*
 * Keeps process-wide lists of start-up components and data assets, then creates and loads them in
 * one pass. The two Add methods fill the lists, and RunStartup walks them in registration order,
 * so everything must be registered before it runs. Loaded assets stay owned here until Clear. Each
 * RunStartup call runs every creator and loader again, so it belongs once at start-up.
 */
#include "foundation/SingletonRegistry.h"

#include <algorithm>
#include <filesystem>

#include "engine/Application.h"

namespace VelmoraTools::Core::DesignPatterns {

namespace {

struct AutoInitializeEntry {
    std::type_index type;
    std::string name;
    SingletonRegistry::Creator creator;
};

struct AssetEntry {
    std::type_index type;
    std::string filename;
    SingletonRegistry::Loader loader;
};

struct RegistryState {
    std::vector<AutoInitializeEntry> autoInitialize;
    std::vector<AssetEntry> assets;
    std::vector<std::unique_ptr<SingletonAsset<>>> loaded;
    std::string resourcesFolder;  // empty: the content root's data/ folder
};

// A function-local static is built on first use, so registration works however early it is called.
RegistryState& State() {
    static RegistryState state;
    return state;
}

}  // namespace

void SingletonRegistry::AddAutoInitialize(std::type_index type, const std::string& name, Creator creator) {
    auto& entries = State().autoInitialize;
    // The first registration of a type wins; a repeat is dropped, keeping one component per class.
    if (std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.type == type; })) return;
    entries.push_back({type, name, std::move(creator)});
}

void SingletonRegistry::AddAsset(std::type_index type, std::string filename, Loader loader) {
    auto& entries = State().assets;
    if (std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.type == type; })) return;
    entries.push_back({type, std::move(filename), std::move(loader)});
}

void SingletonRegistry::RunStartup(engine::World& world) {
    RegistryState& state = State();
    // Components come first, so an asset's Initialize can already reach them.
    for (const AutoInitializeEntry& entry : state.autoInitialize) entry.creator(world);
    for (const AssetEntry& entry : state.assets) {
        const std::string path = ResourcesFolder() + "/" + entry.filename + ".json";
        // The error_code overload reports a failed file check as false instead of throwing, so the
        // asset is skipped.
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) continue;
        std::unique_ptr<SingletonAsset<>> asset = entry.loader(path);
        if (!asset) continue;
        asset->Initialize();
        state.loaded.push_back(std::move(asset));
    }
}

void SingletonRegistry::SetResourcesFolder(std::string folder) {
    State().resourcesFolder = std::move(folder);
}

std::string SingletonRegistry::ResourcesFolder() {
    const std::string& chosen = State().resourcesFolder;
    return chosen.empty() ? engine::Application::ContentPath("data") : chosen;
}

// The chosen resources folder is kept, and components already created in a world are not removed.
void SingletonRegistry::Clear() {
    RegistryState& state = State();
    state.autoInitialize.clear();
    state.assets.clear();
    state.loaded.clear();
}

}  // namespace VelmoraTools::Core::DesignPatterns
