#include "engine/physics/internal/ContactTracker.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/PhysicsBody.h"

namespace engine {

namespace {
// A solid pair starts touching when the solver acts on one of its points (an
// impact caught one step ahead, still short of zero separation) or the shapes
// overlap. Bullet also keeps points for shapes that are merely close: those do
// not start a contact, but keep a touching pair touching, so resting contacts
// that hover around zero separation do not flicker. Triggers need a real overlap.
constexpr float OVERLAP_DISTANCE = 0.0f;

bool StartsTouching(const btManifoldPoint& point) {
    return point.getDistance() <= OVERLAP_DISTANCE || point.getAppliedImpulse() > 0.0f;
}

// Manifold and point order follow Bullet's allocations; points of one pair are
// read in an order of their own so that contact lists repeat in any binary.
bool PointBefore(const btManifoldPoint& x, const btManifoldPoint& y) {
    if (x.getDistance() != y.getDistance()) return x.getDistance() < y.getDistance();
    const btVector3 a = x.getPositionWorldOnB();
    const btVector3 b = y.getPositionWorldOnB();
    if (a.x() != b.x()) return a.x() < b.x();
    if (a.y() != b.y()) return a.y() < b.y();
    return a.z() < b.z();
}

bool Deliverable(const Collider& self, const Collider& other) {
    return self.IsActiveAndEnabled() && other.IsActiveAndEnabled() && self.InPhysicsWorld() &&
           other.InPhysicsWorld();
}

}  // namespace

// The components told about a contact of `collider`: its object's, then the
// Rigidbody's object's when the collider sits on a child of it. Taken as a list first,
// as a callback may add components.
template <class Call>
void ContactTracker::ForEachReceiver(Collider& collider, Rigidbody* body, Call call) {
    m_receivers.clear();
    for (const auto& component : collider.Owner().Components()) m_receivers.push_back(component.get());
    if (body != nullptr && &body->Owner() != &collider.Owner()) {
        for (const auto& component : body->Owner().Components()) m_receivers.push_back(component.get());
    }
    for (Component* receiver : m_receivers) {
        if (receiver->IsActiveAndEnabled()) call(*receiver);
    }
}

void ContactTracker::Forget(const Collider& collider) {
    const uint64_t id = collider.InstanceId();
    std::erase_if(m_touching, [id](const Pair& pair) { return pair.idA == id || pair.idB == id; });
}

void ContactTracker::Process(btDiscreteDynamicsWorld& world) {
    m_points.clear();
    btDispatcher& dispatcher = *world.getDispatcher();
    const int manifoldCount = dispatcher.getNumManifolds();
    for (int m = 0; m < manifoldCount; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const PhysicsBody* body0 = PhysicsBody::Of(manifold->getBody0());
        const PhysicsBody* body1 = PhysicsBody::Of(manifold->getBody1());
        if (body0 == nullptr || body1 == nullptr) continue;
        const bool trigger = body0->IsTriggerBody() || body1->IsTriggerBody();
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            Collider* c0 = body0->ColliderAt(point.m_index0);
            Collider* c1 = body1->ColliderAt(point.m_index1);
            if (c0 == nullptr || c1 == nullptr || c0 == c1) continue;
            Pair pair;
            pair.trigger = trigger;
            if (c0->InstanceId() < c1->InstanceId()) {
                pair.a = c0, pair.b = c1;
            } else {
                pair.a = c1, pair.b = c0;
            }
            pair.idA = pair.a->InstanceId();
            pair.idB = pair.b->InstanceId();
            const bool touching =
                trigger
                    ? point.getDistance() <= OVERLAP_DISTANCE
                    : StartsTouching(point) || std::binary_search(m_touching.begin(), m_touching.end(), pair);
            if (!touching) continue;
            m_points.push_back({pair, manifold, p});
        }
    }
    std::sort(m_points.begin(), m_points.end(), [](const PointRef& x, const PointRef& y) {
        if (!x.pair.SameAs(y.pair)) return x.pair < y.pair;
        return PointBefore(x.manifold->getContactPoint(x.point), y.manifold->getContactPoint(y.point));
    });

    // Groups of points per pair, in pair order. Every list here is a member, reused from
    // step to step, so that a steady run of steps allocates nothing.
    std::vector<Pair>& current = m_current;
    current.clear();
    m_ranges.clear();
    for (size_t i = 0; i < m_points.size();) {
        size_t j = i + 1;
        while (j < m_points.size() && m_points[j].pair.SameAs(m_points[i].pair)) ++j;
        current.push_back(m_points[i].pair);
        m_ranges.emplace_back(i, j);
        i = j;
    }

    m_exits.clear();
    std::set_difference(m_touching.begin(), m_touching.end(), current.begin(), current.end(),
                        std::back_inserter(m_exits));
    m_enters.clear();
    for (size_t i = 0; i < current.size(); ++i) {
        if (!std::binary_search(m_touching.begin(), m_touching.end(), current[i])) m_enters.push_back(i);
    }
    // Contact data is copied out before any callback: a trigger or collision callback may
    // remove bodies and with them the manifolds the points live in.
    m_collisions.clear();
    m_collisionPairs.clear();
    for (size_t index : m_enters) {
        const Pair& pair = current[index];
        if (pair.trigger) continue;
        m_collisions.emplace_back(
            BuildCollision(*pair.a, *pair.b, m_ranges[index].first, m_ranges[index].second),
            BuildCollision(*pair.b, *pair.a, m_ranges[index].first, m_ranges[index].second));
        m_collisionPairs.push_back(pair);
    }
    // The trigger lists are copied too: callbacks may disable colliders, which removes
    // their pairs from the touching list through Forget.
    m_triggerExits.clear();
    for (const Pair& pair : m_exits) {
        if (pair.trigger) m_triggerExits.push_back(pair);
    }
    m_triggerEnters.clear();
    for (size_t index : m_enters) {
        if (current[index].trigger) m_triggerEnters.push_back(current[index]);
    }
    m_touching.swap(current);

    for (const Pair& pair : m_triggerExits) {
        if (Deliverable(*pair.a, *pair.b)) {
            ForEachReceiver(*pair.a, pair.a->m_attached,
                            [&](Component& c) { ComponentHooks::TriggerExit(c, *pair.b); });
        }
        if (Deliverable(*pair.b, *pair.a)) {
            ForEachReceiver(*pair.b, pair.b->m_attached,
                            [&](Component& c) { ComponentHooks::TriggerExit(c, *pair.a); });
        }
    }
    for (const Pair& pair : m_triggerEnters) {
        if (Deliverable(*pair.a, *pair.b)) {
            ForEachReceiver(*pair.a, pair.a->m_attached,
                            [&](Component& c) { ComponentHooks::TriggerEnter(c, *pair.b); });
        }
        if (Deliverable(*pair.b, *pair.a)) {
            ForEachReceiver(*pair.b, pair.b->m_attached,
                            [&](Component& c) { ComponentHooks::TriggerEnter(c, *pair.a); });
        }
    }
    for (size_t i = 0; i < m_collisionPairs.size(); ++i) {
        const Pair& pair = m_collisionPairs[i];
        if (Deliverable(*pair.a, *pair.b)) {
            ForEachReceiver(*pair.a, pair.a->m_attached,
                            [&](Component& c) { ComponentHooks::CollisionEnter(c, m_collisions[i].first); });
        }
        if (Deliverable(*pair.b, *pair.a)) {
            ForEachReceiver(*pair.b, pair.b->m_attached,
                            [&](Component& c) { ComponentHooks::CollisionEnter(c, m_collisions[i].second); });
        }
    }
    // The contact lists go back to the spares for the next step's collisions.
    for (auto& [first, second] : m_collisions) {
        for (Collision* collision : {&first, &second}) {
            collision->contacts.clear();
            m_spareContacts.push_back(std::move(collision->contacts));
        }
    }
    m_collisions.clear();
}

Collision ContactTracker::BuildCollision(Collider& self, Collider& other, size_t first, size_t last) {
    const std::vector<PointRef>& points = m_points;
    Collision collision{other};
    if (!m_spareContacts.empty()) {
        collision.contacts = std::move(m_spareContacts.back());
        m_spareContacts.pop_back();
    }
    collision.rigidbody = other.m_attached;
    // Sides are told apart by body, never by which point or manifold comes first.
    const PhysicsBody* selfBody = self.m_body;
    const PhysicsBody* otherBody = other.m_body;
    if (selfBody != nullptr && otherBody != nullptr) {
        collision.relativeVelocity = FromBullet(otherBody->preStepVelocity - selfBody->preStepVelocity);
    }
    btVector3 impulse(0, 0, 0);
    for (size_t i = first; i < last; ++i) {
        const btPersistentManifold& manifold = *points[i].manifold;
        const btManifoldPoint& point = manifold.getContactPoint(points[i].point);
        // Bullet's normal points from body 1 towards body 0.
        const bool selfIsBody0 = PhysicsBody::Of(manifold.getBody0()) == selfBody;
        const btVector3 normal = selfIsBody0 ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        ContactPoint contact;
        contact.point = FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
        contact.normal = FromBullet(normal);
        contact.separation = point.getDistance();
        collision.contacts.push_back(contact);
        impulse += normal * point.getAppliedImpulse();
    }
    collision.impulse = FromBullet(impulse);
    return collision;
}

}  // namespace engine
