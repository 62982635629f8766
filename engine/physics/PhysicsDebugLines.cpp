/*
 * Turns the simulation's current state into coloured world-space lines. Collect installs a
 * LineCollector as Bullet's debug drawer, has Bullet outline the objects, then walks the contact
 * manifolds itself; both routes append to the caller's vector. ColorOf picks an outline colour
 * from the object's flags and activity, and the collector applies it to the lines that follow.
 */
#include "engine/physics/PhysicsDebugLines.h"

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/PhysicsBackend.h"

namespace engine {
namespace {

// Bullet's shape outlines arrive through its drawer interface; each becomes a line.
class LineCollector final : public btIDebugDraw {
public:
    explicit LineCollector(std::vector<DebugLine>& out) : m_out(out) {}

    Color color = Colors::White;

    // Bullet's colour argument is ignored in favour of `color`, so Collect must set that before
    // drawing an object.
    void drawLine(const btVector3& from, const btVector3& to, const btVector3&) override {
        m_out.push_back(DebugLine{FromBullet(from), FromBullet(to), color});
    }
    void drawContactPoint(const btVector3& point, const btVector3& normal, btScalar, int,
                          const btVector3&) override {
        const btVector3 tip = point + normal * PhysicsDebugLines::CONTACT_NORMAL_LENGTH;
        m_out.push_back(DebugLine{FromBullet(point), FromBullet(tip), PhysicsDebugLines::CONTACT_COLOR});
    }
    void reportErrorWarning(const char*) override {}
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int mode) override { m_mode = mode; }
    int getDebugMode() const override { return m_mode; }

private:
    std::vector<DebugLine>& m_out;
    int m_mode = DBG_DrawWireframe;
};

// The order decides for objects with several flags: a static trigger gets the trigger colour.
// Activity matters only when none of the three flags is set.
Color ColorOf(const btCollisionObject& object) {
    const int flags = object.getCollisionFlags();
    if (flags & btCollisionObject::CF_NO_CONTACT_RESPONSE) return PhysicsDebugLines::TRIGGER_COLOR;
    if (flags & btCollisionObject::CF_KINEMATIC_OBJECT) return PhysicsDebugLines::KINEMATIC_COLOR;
    if (flags & btCollisionObject::CF_STATIC_OBJECT) return PhysicsDebugLines::STATIC_COLOR;
    return object.isActive() ? PhysicsDebugLines::DYNAMIC_COLOR : PhysicsDebugLines::SLEEPING_COLOR;
}

}  // namespace

void PhysicsDebugLines::Collect(PhysicsSystem& physics, std::vector<DebugLine>& out) {
    btDiscreteDynamicsWorld& world = physics.Backend().world;
    LineCollector collector(out);
    world.setDebugDrawer(&collector);
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject* object = objects[i];
        if (object->getCollisionShape() == nullptr) continue;
        const PhysicsBody* body = PhysicsBody::Of(object);
        if (body != nullptr && body->inert) continue;  // parked: not part of the scene
        collector.color = ColorOf(*object);
        world.debugDrawObject(object->getWorldTransform(), object->getCollisionShape(),
                              btVector3(collector.color.r, collector.color.g, collector.color.b));
    }
    btDispatcher& dispatcher = *world.getDispatcher();
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        for (int c = 0; c < manifold->getNumContacts(); ++c) {
            const btManifoldPoint& point = manifold->getContactPoint(c);
            if (point.getDistance() > 0.0f) continue;  // near, not touching
            // Called directly and not through Bullet, so contacts are drawn whatever the debug
            // mode; the colour argument goes unused.
            collector.drawContactPoint(point.getPositionWorldOnB(), point.m_normalWorldOnB,
                                       point.getDistance(), point.getLifeTime(), btVector3(1, 0, 0));
        }
    }
    // The collector lives on this function's stack, so leaving it installed would give the world a
    // dangling pointer.
    world.setDebugDrawer(nullptr);
}

}  // namespace engine
