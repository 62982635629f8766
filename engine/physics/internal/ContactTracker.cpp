#include "engine/physics/internal/ContactTracker.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/PhysicsBody.h"

namespace engine {

namespace {
// Solid pairs touch as soon as Bullet keeps a contact point for them: the solver
// already acts on points just short of touching, and resting contacts that hover
// around zero separation must not flicker. Triggers need a real overlap.
constexpr float SOLID_TOUCH_DISTANCE = BT_LARGE_FLOAT;
constexpr float TRIGGER_TOUCH_DISTANCE = 0.0f;

bool Deliverable(const Collider& self, const Collider& other) {
    return self.IsActiveAndEnabled() && other.IsActiveAndEnabled() && self.InPhysicsWorld() && other.InPhysicsWorld();
}

// The components told about a contact of `collider`: its object's, then the
// Rigidbody's object's when the collider sits on a child of it.
template <class Call>
void ForEachReceiver(Collider& collider, Rigidbody* body, Call call) {
    std::vector<Component*> receivers;
    for (const auto& component : collider.Owner().Components()) receivers.push_back(component.get());
    if (body != nullptr && &body->Owner() != &collider.Owner()) {
        for (const auto& component : body->Owner().Components()) receivers.push_back(component.get());
    }
    for (Component* receiver : receivers) {
        if (receiver->IsActiveAndEnabled()) call(*receiver);
    }
}
}  // namespace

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
        const bool trigger =
            body0->kind == PhysicsBody::Kind::Trigger || body1->kind == PhysicsBody::Kind::Trigger;
        const float touchDistance = trigger ? TRIGGER_TOUCH_DISTANCE : SOLID_TOUCH_DISTANCE;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            if (point.getDistance() > touchDistance) continue;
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
            m_points.push_back({pair, manifold, p});
        }
    }
    std::stable_sort(m_points.begin(), m_points.end(),
                     [](const PointRef& x, const PointRef& y) { return x.pair < y.pair; });

    // Groups of points per pair, in pair order.
    std::vector<Pair> current;
    std::vector<std::pair<size_t, size_t>> ranges;
    for (size_t i = 0; i < m_points.size();) {
        size_t j = i + 1;
        while (j < m_points.size() && m_points[j].pair.SameAs(m_points[i].pair)) ++j;
        current.push_back(m_points[i].pair);
        ranges.emplace_back(i, j);
        i = j;
    }

    std::vector<Pair> exits;
    std::set_difference(m_touching.begin(), m_touching.end(), current.begin(), current.end(),
                        std::back_inserter(exits));
    std::vector<size_t> enters;
    for (size_t i = 0; i < current.size(); ++i) {
        if (!std::binary_search(m_touching.begin(), m_touching.end(), current[i])) enters.push_back(i);
    }
    // Callbacks may disable colliders, which removes them from this list through Forget.
    m_touching = current;
    const std::vector<PointRef> points = m_points;

    for (const Pair& pair : exits) {
        if (!pair.trigger) continue;
        if (Deliverable(*pair.a, *pair.b)) {
            ForEachReceiver(*pair.a, pair.a->m_attached, [&](Component& c) { ComponentHooks::TriggerExit(c, *pair.b); });
        }
        if (Deliverable(*pair.b, *pair.a)) {
            ForEachReceiver(*pair.b, pair.b->m_attached, [&](Component& c) { ComponentHooks::TriggerExit(c, *pair.a); });
        }
    }
    for (size_t index : enters) {
        const Pair& pair = current[index];
        if (!pair.trigger) continue;
        if (Deliverable(*pair.a, *pair.b)) {
            ForEachReceiver(*pair.a, pair.a->m_attached, [&](Component& c) { ComponentHooks::TriggerEnter(c, *pair.b); });
        }
        if (Deliverable(*pair.b, *pair.a)) {
            ForEachReceiver(*pair.b, pair.b->m_attached, [&](Component& c) { ComponentHooks::TriggerEnter(c, *pair.a); });
        }
    }
    // Contact data is copied out first: a callback may remove bodies and with them the manifolds.
    std::vector<std::pair<Collision, Collision>> collisions;
    std::vector<Pair> collisionPairs;
    for (size_t index : enters) {
        const Pair& pair = current[index];
        if (pair.trigger) continue;
        collisions.emplace_back(BuildCollision(*pair.a, *pair.b, points, ranges[index].first, ranges[index].second),
                                BuildCollision(*pair.b, *pair.a, points, ranges[index].first, ranges[index].second));
        collisionPairs.push_back(pair);
    }
    for (size_t i = 0; i < collisionPairs.size(); ++i) {
        const Pair& pair = collisionPairs[i];
        if (Deliverable(*pair.a, *pair.b)) {
            ForEachReceiver(*pair.a, pair.a->m_attached, [&](Component& c) { ComponentHooks::CollisionEnter(c, collisions[i].first); });
        }
        if (Deliverable(*pair.b, *pair.a)) {
            ForEachReceiver(*pair.b, pair.b->m_attached, [&](Component& c) { ComponentHooks::CollisionEnter(c, collisions[i].second); });
        }
    }
}

Collision ContactTracker::BuildCollision(Collider& self, Collider& other, const std::vector<PointRef>& points,
                                         size_t first, size_t last) {
    Collision collision{other};
    collision.rigidbody = other.m_attached;
    const PhysicsBody* selfBody = PhysicsBody::Of(points[first].manifold->getBody0());
    const PhysicsBody* otherBody = PhysicsBody::Of(points[first].manifold->getBody1());
    if (selfBody->ColliderAt(points[first].manifold->getContactPoint(points[first].point).m_index0) != &self) {
        std::swap(selfBody, otherBody);
    }
    collision.relativeVelocity = FromBullet(otherBody->preStepVelocity - selfBody->preStepVelocity);
    btVector3 impulse(0, 0, 0);
    for (size_t i = first; i < last; ++i) {
        const btPersistentManifold& manifold = *points[i].manifold;
        const btManifoldPoint& point = manifold.getContactPoint(points[i].point);
        // Bullet's normal points from body 1 towards body 0.
        const bool selfIsBody0 = PhysicsBody::Of(manifold.getBody0())->ColliderAt(point.m_index0) == &self;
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
