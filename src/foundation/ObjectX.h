#pragma once
// Destruction that never leaves a caller holding a stale pointer.
namespace engine {
class Object;
}

namespace VelmoraTools {

class ObjectX {
public:
    // Schedules the engine's end-of-frame destruction and returns null, for
    // `ptr = ObjectX::SafeDestroy(ptr)`. `forceImmediate` has no effect in the running game.
    template <class T>
    static T* SafeDestroy(T* obj, bool forceImmediate = false) {
        DestroyObject(obj, forceImmediate);
        return nullptr;
    }

private:
    static void DestroyObject(engine::Object* obj, bool forceImmediate);
};

}  // namespace VelmoraTools
