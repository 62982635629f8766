#pragma once
// Components that exist from start-up, one per class: the start-up pass
// (SingletonRegistry) creates each registered class on its own object that
// survives scene changes. Instance() only reads; it never creates.
//
// SingletonAutoInitialize<> is the common, non-generic base; a class derives from
// SingletonAutoInitialize<Itself>. Derived OnCreate overrides call this one first.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "foundation/Liveness.h"

namespace VelmoraTools::Core::DesignPatterns {

template <class T = void>
class SingletonAutoInitialize;

template <>
class SingletonAutoInitialize<void> : public engine::Component {};

template <class T>
class SingletonAutoInitialize : public SingletonAutoInitialize<void> {
public:
    static T* Instance() {
        T* registered = _instance.Get();
        return IsAlive(registered) ? registered : nullptr;
    }

protected:
    SingletonAutoInitialize() = default;
    static T* instance() { return Instance(); }

    void OnCreate() override { _instance = static_cast<T*>(this); }

private:
    static inline engine::Ref<T> _instance;
};

}  // namespace VelmoraTools::Core::DesignPatterns
