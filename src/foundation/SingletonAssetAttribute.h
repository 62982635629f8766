#pragma once
// Where a SingletonAsset class's data asset lives, declared by the class:
//     static constexpr SingletonAssetAttribute SINGLETON_ASSET_ATTRIBUTE{"Settings/BuildSetting"};
// The filename is relative to the resources folder, without the ".json" extension.

namespace VelmoraTools::Core::DesignPatterns {

struct SingletonAssetAttribute {
    const char* filename = "";
    constexpr const char* Filename() const { return filename; }
};

}  // namespace VelmoraTools::Core::DesignPatterns
