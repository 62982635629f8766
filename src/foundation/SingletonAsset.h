#pragma once
// Data assets of which one is loaded per class at start-up (SingletonRegistry reads
// the JSON file named by the class's SINGLETON_ASSET_ATTRIBUTE and calls Initialize).
// Instance() only reads; it never loads.
//
// SingletonAsset<> is the common, non-generic base; a class derives from
// SingletonAsset<Itself> and describes its members with ENGINE_JSON_RECORD.
#include "foundation/SingletonAssetAttribute.h"

namespace VelmoraTools::Core::DesignPatterns {

template <class T = void>
class SingletonAsset;

template <>
class SingletonAsset<void> {
public:
    virtual ~SingletonAsset() = default;
    virtual void Initialize() = 0;
};

template <class T>
class SingletonAsset : public SingletonAsset<void> {
public:
    static T* Instance() { return instance; }

    void Initialize() override {
        instance = static_cast<T*>(this);
        s_registered = this;
    }

    ~SingletonAsset() override {
        if (s_registered == this) {
            instance = nullptr;
            s_registered = nullptr;
        }
    }

protected:
    SingletonAsset() = default;
    SingletonAsset(const SingletonAsset&) = default;
    SingletonAsset& operator=(const SingletonAsset&) = default;

private:
    static inline T* instance = nullptr;
    static inline const SingletonAsset* s_registered = nullptr;  // compared while T is gone
};

}  // namespace VelmoraTools::Core::DesignPatterns
