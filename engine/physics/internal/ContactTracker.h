#pragma once
// Compares the touching pairs of each step with those of the step before and
// delivers trigger exits, trigger enters and collision enters, each ordered by
// the pair's creation ids so that runs repeat exactly.
#include <cstddef>
#include <cstdint>
#include <vector>

class btDiscreteDynamicsWorld;
class btPersistentManifold;

namespace engine {

class Collider;
struct Collision;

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

    static Collision BuildCollision(Collider& self, Collider& other, const std::vector<PointRef>& points,
                                    size_t first, size_t last);

    std::vector<Pair> m_touching;    // sorted
    std::vector<PointRef> m_points;  // scratch
};

}  // namespace engine
