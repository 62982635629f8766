#pragma once
// Compares the touching pairs of each step with those of the step before and
// delivers trigger exits, trigger enters and collision enters, each ordered by
// the pair's creation ids so that runs repeat exactly.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/Collision.h"

class btDiscreteDynamicsWorld;
class btPersistentManifold;

namespace engine {

class Collider;
class Component;
class Rigidbody;

class ContactTracker {
public:
    // Reads Bullet's contact manifolds after a step and calls the hooks.
    void Process(btDiscreteDynamicsWorld& world);
    // The collider left the physics world: its pairs end without an exit.
    void Forget(const Collider& collider);
    void Clear() { m_touching.clear(); }

private:
    struct Pair {
        uint64_t idA = 0;
        uint64_t idB = 0;
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool trigger = false;
        bool operator<(const Pair& other) const {
            return idA != other.idA ? idA < other.idA : idB < other.idB;
        }
        bool SameAs(const Pair& other) const { return idA == other.idA && idB == other.idB; }
    };
    struct PointRef {
        Pair pair;
        const btPersistentManifold* manifold = nullptr;
        int point = 0;
    };

    Collision BuildCollision(Collider& self, Collider& other, size_t first, size_t last);
    template <class Call>
    void ForEachReceiver(Collider& collider, Rigidbody* body, Call call);

    std::vector<Pair> m_touching;  // sorted
    // Scratch of Process, kept between steps.
    std::vector<PointRef> m_points;
    std::vector<Pair> m_current;
    std::vector<std::pair<size_t, size_t>> m_ranges;
    std::vector<Pair> m_exits;
    std::vector<size_t> m_enters;
    std::vector<Pair> m_triggerExits;
    std::vector<Pair> m_triggerEnters;
    std::vector<std::pair<Collision, Collision>> m_collisions;
    std::vector<Pair> m_collisionPairs;
    std::vector<std::vector<ContactPoint>> m_spareContacts;
    std::vector<Component*> m_receivers;
};

}  // namespace engine
