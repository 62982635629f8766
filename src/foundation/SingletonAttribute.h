#pragma once
// How a Singleton<T> class behaves, declared by the class itself. C++ has no class
// attributes, so a class states its modes with a static member:
//
//     class MenuManager : public Singleton<MenuManager> {
//     public:
//         static constexpr SingletonAttribute SINGLETON_ATTRIBUTE{
//             SurviveSceneChangeMode::Enable, MultipleInstanceMode::Replace,
//             AutoCreateMode::Disable, DestroyMode::WholeObject};
//     };
//
// The member is found on the class and its bases; a class without one gets the
// defaults (Enable, Ignore, Enable, Component).
#include <cstdint>

namespace VelmoraTools::Core::DesignPatterns {

enum class SurviveSceneChangeMode : int32_t { Enable = 0, Disable = 1 };
enum class MultipleInstanceMode : int32_t { Replace = 0, Ignore = 1 };
enum class AutoCreateMode : int32_t { Enable = 0, Disable = 1 };
enum class DestroyMode : int32_t { Component = 0, WholeObject = 1 };

struct SingletonAttribute {
    SurviveSceneChangeMode surviveSceneChange = SurviveSceneChangeMode::Enable;
    MultipleInstanceMode multipleInstance = MultipleInstanceMode::Ignore;
    AutoCreateMode autoCreate = AutoCreateMode::Enable;
    DestroyMode destroy = DestroyMode::Component;

    constexpr SingletonAttribute() = default;
    constexpr SingletonAttribute(SurviveSceneChangeMode survive, MultipleInstanceMode multiple,
                                 AutoCreateMode create, DestroyMode destroyMode)
        : surviveSceneChange(survive), multipleInstance(multiple), autoCreate(create), destroy(destroyMode) {}

    constexpr SurviveSceneChangeMode SurviveSceneChange() const { return surviveSceneChange; }
    constexpr MultipleInstanceMode MultipleInstance() const { return multipleInstance; }
    constexpr AutoCreateMode AutoCreate() const { return autoCreate; }
    constexpr DestroyMode Destroy() const { return destroy; }
};

template <class T>
constexpr SingletonAttribute SingletonAttributeOf() {
    if constexpr (requires { T::SINGLETON_ATTRIBUTE; }) {
        return T::SINGLETON_ATTRIBUTE;
    } else {
        return SingletonAttribute{};
    }
}

}  // namespace VelmoraTools::Core::DesignPatterns
