#pragma once
// Base of everything the engine owns and references: a name, a unique id and a
// liveness link shared with every Ref, cleared when the object is destroyed.
// Objects are made, changed and destroyed on the main thread; only the id is safe
// to take on another thread.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;

// Shared between an object and the references to it; `target` is null once it dies.
struct ObjectLink {
    Object* target = nullptr;
};

class Object {
public:
    explicit Object(std::string name = {});
    // A copy is a new object: same name, fresh id and liveness.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    uint64_t InstanceId() const { return m_instanceId; }
    // True from the moment Destroy was called until the object is gone at the end of the frame.
    bool IsDestroyRequested() const { return m_destroyRequested; }
    const std::shared_ptr<ObjectLink>& Link() const { return m_link; }

private:
    friend class World;
    std::string m_name;
    uint64_t m_instanceId;
    std::shared_ptr<ObjectLink> m_link;
    bool m_destroyRequested = false;
};

// Lets callback lists skip (and drop) registrations whose object has died.
inline auto CallbackLivenessProbe(const Object* object) {
    return [link = object->Link()] { return link->target != nullptr; };
}

}  // namespace engine
