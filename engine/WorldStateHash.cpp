/*
 * Folds the clocks, the shared random generator's state and the object trees of the running scenes
 * into one 64-bit number. A single hasher passes through the whole walk, so the order of the
 * writes is part of the result: scene by scene, root by root, each object before its children.
 */
#include "engine/WorldStateHash.h"

#include <cstring>
#include <string>

#include "engine/Random.h"
#include "engine/World.h"

namespace engine {

namespace {

// FNV-1a, 64 bits: stable across platforms and runs.
class Fnv1a {
public:
    void Bytes(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            m_value ^= bytes[i];
            m_value *= 1099511628211ull;
        }
    }
    void Text(const std::string& text) {
        Bytes(text.data(), text.size());
        // The closing zero byte marks where a text ends: without it "ab" then "c" would hash like
        // "a" then "bc".
        Bytes("\0", 1);
    }
    template <class T>
    void Value(const T& value) {
        Bytes(&value, sizeof value);
    }
    // Floats are hashed by their bits, with -0 folded into +0.
    void Float(float value) {
        // -0 compares equal to 0, so this assignment does change something: it clears the sign
        // bit.
        if (value == 0.0f) value = 0.0f;
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        Value(bits);
    }
    uint64_t Result() const { return m_value; }

private:
    uint64_t m_value = 14695981039346656037ull;
};

void HashObject(Fnv1a& hash, const SceneObject& object) {
    hash.Text(object.Name());
    hash.Value(static_cast<uint8_t>(object.ActiveSelf()));
    const Transform& transform = object.GetTransform();
    const Vector3& position = transform.LocalPosition();
    const Quaternion& rotation = transform.LocalRotation();
    const Vector3& scale = transform.LocalScale();
    for (float v : {position.x, position.y, position.z, rotation.w, rotation.x, rotation.y, rotation.z,
                    scale.x, scale.y, scale.z}) {
        hash.Float(v);
    }
    // Components count by number only; their kind and fields leave the hash unchanged.
    hash.Value(static_cast<uint64_t>(object.Components().size()));
    // Written ahead of the children to fix the tree's shape: a parent of B and C differs from a
    // parent of B that holds C.
    hash.Value(static_cast<uint64_t>(object.ChildCount()));
    for (const auto& child : object.Children()) HashObject(hash, *child);
}

}  // namespace

uint64_t WorldStateHash(const World& world) {
    Fnv1a hash;
    const Time& time = world.GetTime();
    hash.Value(time.FrameCount());
    hash.Value(time.GameTime());
    hash.Value(Random::Shared().State());
    for (Scene* scene : const_cast<World&>(world).Scenes().RunningScenes()) {
        hash.Text(scene->Name());
        for (SceneObject* root : scene->RootObjects()) HashObject(hash, *root);
    }
    return hash.Result();
}

}  // namespace engine
