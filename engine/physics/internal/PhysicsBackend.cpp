#include "engine/physics/internal/PhysicsBackend.h"

#include <LinearMath/btTransformUtil.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/BulletShapes.h"
#include "engine/physics/internal/JointConstraint.h"

namespace engine {

namespace {
constexpr int ALL_GROUPS = -1;

// Layer matrix and detect-collisions are read live here, every step, so changing
// them takes effect at once without re-adding objects.
void FilteringNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                           const btDispatcherInfo& info) {
    const auto* object0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* object1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const PhysicsBody* body0 = PhysicsBody::Of(object0);
    const PhysicsBody* body1 = PhysicsBody::Of(object1);
    if (body0 != nullptr && body1 != nullptr && pair.m_algorithm != nullptr &&
        (body0->ReshapedThisStep() || body1->ReshapedThisStep())) {
        // Points cached on a shape since scaled are stale: the pair finds its points anew.
        btManifoldArray& manifolds = body0->backend->manifoldScratch;
        manifolds.resize(0);
        pair.m_algorithm->getAllContactManifolds(manifolds);
        for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
    }
    if (body0 != nullptr && body1 != nullptr && pair.m_algorithm != nullptr && !body0->MovesThisStep() &&
        !body1->MovesThisStep()) {
        // Neither moved nor changed shape since its contacts were found (hit zones of
        // characters standing still, static triggers): the cached points still hold.
        if (body0->backend->MayCollideNow(*body0, *body1)) return;
    }
    if (body0 != nullptr && body1 != nullptr && !body0->backend->MayCollideNow(*body0, *body1)) {
        // Drop cached contacts too, or the pair would keep reading as touching.
        if (pair.m_algorithm != nullptr) {
            pair.m_algorithm->~btCollisionAlgorithm();
            dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
            pair.m_algorithm = nullptr;
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

bool IsIdentity(const Quaternion& q) {
    return std::abs(std::abs(q.w) - 1.0f) < 1e-6f;
}

float ShapeVolume(const btCollisionShape& shape) {
    btVector3 min, max;
    shape.getAabb(btTransform::getIdentity(), min, max);
    const btVector3 size = max - min;
    return std::max(size.x() * size.y() * size.z(), 1e-9f);
}

}  // namespace

// A collider's shape as built into the body of `bodyObject`, posed in that body's frame.
// On the body's own object the pose is exact: worked out through world space it would
// carry rounding, and a pooled copy coming back turned otherwise would seem reshaped.
PhysicsBody::BuiltChild PhysicsBackend::ChildOf(const Collider& collider, const SceneObject& bodyObject) {
    const Transform& own = collider.Owner().GetTransform();
    PhysicsBody::BuiltChild child;
    child.shape = collider.ShapeAt(own.LossyScale());
    if (&collider.Owner() == &bodyObject) {
        child.position = collider.Center() * own.LossyScale();
        return child;
    }
    const Transform& body = bodyObject.GetTransform();
    const Quaternion inverseRotation = glm::inverse(body.Rotation());
    child.position = inverseRotation * (own.TransformPoint(collider.Center()) - body.Position());
    child.rotation = inverseRotation * own.Rotation();
    return child;
}

namespace {
// Bullet damping is the fraction of velocity lost per second; drag is a rate.
float DampingFromDrag(float drag) {
    return std::clamp(1.0f - std::exp(-drag), 0.0f, 1.0f);
}
}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    if ((proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) == 0 ||
        (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) == 0) {
        return false;  // shapeless bodies
    }
    const PhysicsBody* a = PhysicsBody::Of(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
    const PhysicsBody* b = PhysicsBody::Of(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    if (a == nullptr || b == nullptr) return true;
    // Layers that never collide make no pair at all, so they cost no narrowphase or
    // pair upkeep; a body whose layer changes is paired anew at the next sync.
    if (!a->backend->system.GetLayerCollision(a->Layer(), b->Layer())) return false;
    return PhysicsBackend::MayPair(*a, *b);
}

bool PhysicsBody::IsDynamic() const {
    return kind == Kind::Rigid && !rigidbody->IsKinematic();
}

bool PhysicsBody::MovesThisStep() const {
    if (IsDynamic()) return object->isActive();
    return movedAtStep >= backend->stepNumber;
}

bool PhysicsBody::ReshapedThisStep() const {
    return reshapedAtStep >= backend->stepNumber;
}

SceneObject& PhysicsBody::Owner() const {
    if (kind == Kind::Rigid) return rigidbody->Owner();
    return colliders.front()->Owner();
}

Collider* PhysicsBody::ColliderAt(int childIndex) const {
    if (colliders.empty()) return nullptr;
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < colliders.size()) return colliders[childIndex];
    return colliders.front();
}

int PhysicsBody::Layer() const {
    return Owner().Layer();
}

bool PhysicsBody::DetectsCollisions() const {
    return rigidbody == nullptr || rigidbody->DetectCollisions();
}

PhysicsBackend::PhysicsBackend(PhysicsSystem& owner) : system(owner) {
    dispatcher.setNearCallback(&FilteringNearCallback);
    world.getPairCache()->setOverlapFilterCallback(&pairFilter);
    // Pairs are processed in proxy creation order, not in the order Bullet's pair
    // cache and tree happen to hold them (which follows heap addresses), so contact
    // manifolds and solver order repeat in any binary.
    world.getDispatchInfo().m_deterministicOverlappingPairs = true;
    world.setGravity(ToBullet(owner.Gravity()));
}

PhysicsBackend::~PhysicsBackend() {
    for (Joint* joint : joints) {
        DropConstraint(*joint);
        joint->m_system = nullptr;
    }
    for (Collider* collider : colliders) {
        collider->m_system = nullptr;
        collider->m_body = nullptr;
        collider->m_attached = nullptr;
    }
    for (Rigidbody* body : rigidbodies) {
        body->m_system = nullptr;
        body->m_body = nullptr;
    }
    for (auto& body : parked) {
        body->rigidbody->m_body = nullptr;
        body->rigidbody->m_parkedIn = nullptr;
    }
    for (auto& body : bodies) RemoveFromWorld(*body);
    for (auto& body : parked) RemoveFromWorld(*body);
    bodies.clear();
    parked.clear();
}

// ---- Registration -------------------------------------------------------------

template <class T>
void PhysicsBackend::AddToRegistry(std::vector<T*>& registry, T& item) {
    item.m_slot = registry.size();
    registry.push_back(&item);
}

template <class T>
void PhysicsBackend::RemoveFromRegistry(std::vector<T*>& registry, T& item) {
    const size_t slot = item.m_slot;
    if (slot >= registry.size() || registry[slot] != &item) return;
    registry[slot] = registry.back();
    registry[slot]->m_slot = slot;
    registry.pop_back();
}

PhysicsBody* PhysicsBackend::ActiveBody(const Rigidbody& rigidbody) {
    if (rigidbody.m_system == nullptr || rigidbody.m_body == nullptr || rigidbody.m_body->parked)
        return nullptr;
    return rigidbody.m_body;
}

void PhysicsBackend::NeedsAssign(Collider& collider) {
    if (!collider.m_needsAssign) {
        collider.m_needsAssign = true;
        pendingAssign.push_back(&collider);
    }
    structureDirty = true;
}

void PhysicsBackend::AddCollider(Collider& collider) {
    AddToRegistry(colliders, collider);
    collider.m_needsAssign = false;
    NeedsAssign(collider);
}

void PhysicsBackend::RemoveCollider(Collider& collider) {
    DetachCollider(collider);
    contacts.Forget(collider);
    RemoveFromRegistry(colliders, collider);
    if (collider.m_needsAssign) std::erase(pendingAssign, &collider);
    collider.m_attached = nullptr;
    collider.m_needsAssign = false;
    structureDirty = true;
}

void PhysicsBackend::AddRigidbody(Rigidbody& body) {
    AddToRegistry(rigidbodies, body);
    if (body.m_parkedIn == this) Unpark(body);
    body.m_needsRebuild = false;
    RequestRebuild(body);
    // Colliders below may have belonged to an outer body or stood alone.
    auto visit = [this](auto& self, const SceneObject& object) -> void {
        for (const auto& component : object.Components()) {
            auto* collider = dynamic_cast<Collider*>(component.get());
            if (collider != nullptr && collider->m_system != nullptr) NeedsAssign(*collider);
        }
        for (const auto& child : object.Children()) self(self, *child);
    };
    visit(visit, body.Owner());
}

void PhysicsBackend::RemoveRigidbody(Rigidbody& body) {
    if (body.m_body != nullptr && !body.m_body->parked) {
        body.m_startVelocity = FromBullet(body.m_body->Rigid()->getLinearVelocity());
        body.m_startAngularVelocity = FromBullet(body.m_body->Rigid()->getAngularVelocity());
        Park(body);
    }
    RemoveFromRegistry(rigidbodies, body);
    if (body.m_needsRebuild) std::erase(pendingRebuild, &body);
    body.m_needsRebuild = false;
    structureDirty = true;
}

void PhysicsBackend::AddJoint(Joint& joint) {
    AddToRegistry(joints, joint);
    joint.m_broken = false;
    joint.m_hasRestFrame = false;  // enabled anew: its rest is the pose it connects in
    unconnectedJoints.push_back(&joint);
    structureDirty = true;
}

void PhysicsBackend::RemoveJoint(Joint& joint) {
    DropConstraint(joint);
    RemoveFromRegistry(joints, joint);
    std::erase(unconnectedJoints, &joint);
}

void PhysicsBackend::RequestRebuild(Rigidbody& body) {
    if (!body.m_needsRebuild) {
        body.m_needsRebuild = true;
        pendingRebuild.push_back(&body);
    }
    structureDirty = true;
}

// ---- Structure ----------------------------------------------------------------

PhysicsBody& PhysicsBackend::NewBody(PhysicsBody::Kind kind) {
    auto body = std::make_unique<PhysicsBody>();
    body->kind = kind;
    body->backend = this;
    body->index = bodies.size();
    bodies.push_back(std::move(body));
    writeBackOrderDirty = true;
    return *bodies.back();
}

void PhysicsBackend::AddToWorld(PhysicsBody& body) {
    body.pairedLayer = body.colliders.empty() && body.kind == PhysicsBody::Kind::Rigid ? -1 : body.Layer();
    if (btRigidBody* rigid = body.Rigid()) {
        if (body.inert) {
            Revive(body);
            return;
        }
        // A body without shapes is simulated but pairs with nothing.
        const int groups = body.colliders.empty() ? 0 : ALL_GROUPS;
        world.addRigidBody(rigid, groups, groups);
    } else {
        world.addCollisionObject(body.object.get(), ALL_GROUPS, ALL_GROUPS);
    }
}

void PhysicsBackend::RemoveFromWorld(PhysicsBody& body) {
    body.inert = false;
    body.pairedLayer = -1;
    if (body.object == nullptr || body.object->getBroadphaseHandle() == nullptr) return;
    if (btRigidBody* rigid = body.Rigid()) {
        world.removeRigidBody(rigid);
    } else {
        world.removeCollisionObject(body.object.get());
    }
}

void PhysicsBackend::Repair(PhysicsBody& body) {
    if (body.inert || body.object == nullptr || body.object->getBroadphaseHandle() == nullptr) return;
    btRigidBody* rigid = body.Rigid();
    const int group = body.object->getBroadphaseHandle()->m_collisionFilterGroup;
    const int mask = body.object->getBroadphaseHandle()->m_collisionFilterMask;
    if (rigid != nullptr) {
        world.removeRigidBody(rigid);
        world.addRigidBody(rigid, group, mask);
    } else {
        world.removeCollisionObject(body.object.get());
        world.addCollisionObject(body.object.get(), group, mask);
    }
    body.pairedLayer = body.Layer();
}

void PhysicsBackend::LayersWidened(int a, int b) {
    repairLayers |= (1u << a) | (1u << b);
}

namespace {
// Takes `body` out of `list` (where it sits at body.index) and gives back its ownership.
std::unique_ptr<PhysicsBody> TakeOut(std::vector<std::unique_ptr<PhysicsBody>>& list, PhysicsBody& body) {
    const size_t index = body.index;
    std::unique_ptr<PhysicsBody> owned = std::move(list[index]);
    if (index + 1 != list.size()) {
        list[index] = std::move(list.back());
        list[index]->index = index;
    }
    list.pop_back();
    return owned;
}
}  // namespace

// Colliders attached to a leaving rigid body look for a body again at the next flush;
// triggers riding on it on bodies of their own lose them.
void PhysicsBackend::ReleaseAttached(PhysicsBody& body) {
    for (Collider* collider : body.attached) {
        if (collider == nullptr || collider->m_attached != body.rigidbody) continue;
        if (collider->m_body != nullptr && collider->m_body != &body) DestroyBody(*collider->m_body);
        collider->m_body = nullptr;
        collider->m_attached = nullptr;
        if (collider->m_system != nullptr) NeedsAssign(*collider);
    }
    body.attached.clear();
    std::fill(body.colliders.begin(), body.colliders.end(), nullptr);
}

void PhysicsBackend::DestroyBody(PhysicsBody& body) {
    if (body.kind == PhysicsBody::Kind::Rigid) {
        DisconnectJointsOf(body);
        ReleaseAttached(body);
    }
    RemoveFromWorld(body);
    for (Collider* collider : body.colliders) {
        if (collider != nullptr && collider->m_body == &body) collider->m_body = nullptr;
    }
    body.colliders.clear();
    writeBackOrderDirty = true;
    TakeOut(bodies, body);
}

void PhysicsBackend::Park(Rigidbody& rigidbody) {
    PhysicsBody& body = *rigidbody.m_body;
    DisconnectJointsOf(body);
    ReleaseAttached(body);
    MakeInert(body);
    writeBackOrderDirty = true;
    std::unique_ptr<PhysicsBody> owned = TakeOut(bodies, body);
    body.parked = true;
    body.index = parked.size();
    parked.push_back(std::move(owned));
    rigidbody.m_parkedIn = this;
}

void PhysicsBackend::Unpark(Rigidbody& rigidbody) {
    PhysicsBody& body = *rigidbody.m_body;
    std::unique_ptr<PhysicsBody> owned = TakeOut(parked, body);
    body.parked = false;
    body.index = bodies.size();
    bodies.push_back(std::move(owned));
    rigidbody.m_parkedIn = nullptr;
    writeBackOrderDirty = true;
    // Simulated again; it rejoins pairs and queries when the next flush rebuilds it.
    body.Rigid()->forceActivationState(ACTIVE_TAG);
    // Velocities set while disabled, or kept from before, apply on the way back in.
    body.Rigid()->setLinearVelocity(ToBullet(rigidbody.m_startVelocity));
    body.Rigid()->setAngularVelocity(ToBullet(rigidbody.m_startAngularVelocity));
}

// A parked body stays in the world with its broadphase proxy (leaving and entering the
// broadphase costs tree nodes every time), but pairs with nothing, is skipped by queries
// and is not simulated.
void PhysicsBackend::MakeInert(PhysicsBody& body) {
    btRigidBody& rigid = *body.Rigid();
    if (btBroadphaseProxy* proxy = rigid.getBroadphaseHandle()) {
        proxy->m_collisionFilterGroup = 0;
        proxy->m_collisionFilterMask = 0;
        broadphase.getOverlappingPairCache()->removeOverlappingPairsContainingProxy(proxy, &dispatcher);
        body.inert = true;
    }
    rigid.forceActivationState(DISABLE_SIMULATION);
    rigid.clearForces();
    rigid.setLinearVelocity(btVector3(0, 0, 0));
    rigid.setAngularVelocity(btVector3(0, 0, 0));
}

// Back from parking at the pose RebuildRigid set: pairs again, with bounds made there.
void PhysicsBackend::Revive(PhysicsBody& body) {
    body.inert = false;
    body.pairedLayer = body.colliders.empty() ? -1 : body.Layer();
    btRigidBody& rigid = *body.Rigid();
    const int groups = body.colliders.empty() ? 0 : ALL_GROUPS;
    btBroadphaseProxy& proxy = *rigid.getBroadphaseHandle();
    proxy.m_collisionFilterGroup = groups;
    proxy.m_collisionFilterMask = groups;
    world.updateSingleAabb(&rigid);
}

void PhysicsBackend::DiscardParked(Rigidbody& rigidbody) {
    if (rigidbody.m_parkedIn != this || rigidbody.m_body == nullptr) return;
    RemoveFromWorld(*rigidbody.m_body);
    TakeOut(parked, *rigidbody.m_body);
    rigidbody.m_body = nullptr;
    rigidbody.m_parkedIn = nullptr;
}

Rigidbody* PhysicsBackend::FindRigidbodyFor(const Collider& collider) const {
    for (const SceneObject* object = &collider.Owner(); object != nullptr; object = object->Parent()) {
        for (const auto& component : object->Components()) {
            auto* body = dynamic_cast<Rigidbody*>(component.get());
            if (body != nullptr && body->m_system != nullptr) return body;
        }
    }
    return nullptr;
}

void PhysicsBackend::DetachCollider(Collider& collider) {
    PhysicsBody* body = collider.m_body;
    Rigidbody* attached = collider.m_attached;
    if (attached != nullptr && attached->m_body != nullptr) {
        std::replace(attached->m_body->attached.begin(), attached->m_body->attached.end(), &collider,
                     static_cast<Collider*>(nullptr));
    }
    if (body == nullptr) {
        if (attached != nullptr) RequestRebuild(*attached);
        return;
    }
    if (body->kind == PhysicsBody::Kind::Rigid) {
        RequestRebuild(*body->rigidbody);
        std::replace(body->colliders.begin(), body->colliders.end(), &collider,
                     static_cast<Collider*>(nullptr));
        collider.m_body = nullptr;
    } else {
        DestroyBody(*body);
        // A body that carried triggers alone may carry this one's siblings now.
        if (attached != nullptr && attached->m_system != nullptr) RequestRebuild(*attached);
    }
}

void PhysicsBackend::NoticeReparenting() {
    if (colliders.empty()) return;
    const uint64_t version = colliders.front()->GetWorld().HierarchyVersion();
    if (version == hierarchyVersion) return;
    hierarchyVersion = version;
    writeBackOrderDirty = true;
    for (Collider* collider : colliders) {
        if (collider->m_needsAssign) continue;
        Rigidbody* body = FindRigidbodyFor(*collider);
        if (body != collider->m_attached) {
            NeedsAssign(*collider);
        } else if (body != nullptr && &collider->Owner() != &body->Owner()) {
            // Same body, but the collider's pose relative to it may have changed.
            RequestRebuild(*body);
        }
    }
}

void PhysicsBackend::Flush() {
    NoticeReparenting();
    if (!structureDirty) return;
    structureDirty = false;
    // Assigning can queue more colliders (a destroyed trigger body releases nothing, but
    // stay safe): work on a swapped-out list until none is left.
    while (!pendingAssign.empty()) {
        m_assigning.swap(pendingAssign);
        for (Collider* collider : m_assigning) {
            if (!collider->m_needsAssign) continue;
            collider->m_needsAssign = false;
            DetachCollider(*collider);
            Rigidbody* body = FindRigidbodyFor(*collider);
            collider->m_attached = body;
            if (body == nullptr) {
                CreateColliderBody(*collider);
            } else {
                RequestRebuild(*body);
            }
        }
        m_assigning.clear();
    }
    for (size_t i = 0; i < pendingRebuild.size(); ++i) {
        Rigidbody* body = pendingRebuild[i];
        if (body->m_needsRebuild && body->m_system != nullptr) RebuildRigid(*body);
        body->m_needsRebuild = false;
    }
    pendingRebuild.clear();
    structureDirty = false;
    std::erase_if(unconnectedJoints, [this](Joint* joint) {
        if (joint->m_constraint == nullptr && !joint->m_broken) TryConnect(*joint);
        return joint->m_constraint != nullptr || joint->m_broken;
    });
}

void PhysicsBackend::CreateColliderBody(Collider& collider) {
    PhysicsBody& body =
        NewBody(collider.IsTrigger() ? PhysicsBody::Kind::Trigger : PhysicsBody::Kind::Static);
    body.rigidbody = collider.m_attached;
    body.colliders.push_back(&collider);
    body.object = std::make_unique<btCollisionObject>();
    body.object->setUserPointer(&body);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (collider.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.object->setCollisionFlags(flags);
    collider.m_body = &body;
    const Transform& transform = collider.Owner().GetTransform();
    RefreshColliderShape(body, transform.LossyScale());
    body.syncedPosition = transform.Position();
    body.syncedRotation = transform.Rotation();
    body.syncedStamp = transform.Version();
    body.object->setWorldTransform(
        ToBullet(body.syncedPosition + body.syncedRotation * body.originOffset, body.syncedRotation));
    MarkMoved(body);
    AddToWorld(body);
}

void PhysicsBackend::RefreshColliderShape(PhysicsBody& body, const Vector3& scale) {
    Collider& collider = *body.colliders.front();
    PhysicsBody::BuiltChild child;
    child.shape = collider.ShapeAt(scale);
    // A collider growing or shrinking (a cloud drifting in) keeps its shape, scaled in place.
    const bool scaled = body.shape != nullptr && body.built.size() == 1 &&
                        RescaleBulletShape(*body.shape, body.built.front().shape, child.shape);
    if (!scaled) {
        std::unique_ptr<btCollisionShape> previous = std::move(body.shape);
        body.shape.reset(CreateBulletShape(child.shape));
        body.object->setCollisionShape(body.shape.get());
    }
    body.built.assign(1, child);
    // Contacts cached for the old size are found again at the next step.
    MarkReshaped(body);
    body.originOffset = collider.Center() * scale;
    body.syncedScale = scale;
    if (body.object->getBroadphaseHandle() != nullptr) world.updateSingleAabb(body.object.get());
}

// Every collider attached to `rigidbody`, in hierarchy order: its object's and those of
// descendants that have no Rigidbody of their own.
void PhysicsBackend::GatherAttached(Rigidbody& rigidbody) {
    m_gathered.clear();
    // Below another registered Rigidbody, colliders belong to that one.
    auto visit = [this, &rigidbody](auto& self, const SceneObject& object) -> void {
        if (&object != &rigidbody.Owner()) {
            for (const auto& component : object.Components()) {
                auto* other = dynamic_cast<Rigidbody*>(component.get());
                if (other != nullptr && other->m_system != nullptr) return;
            }
        }
        for (const auto& component : object.Components()) {
            auto* collider = dynamic_cast<Collider*>(component.get());
            if (collider != nullptr && collider->m_system != nullptr && collider->m_attached == &rigidbody &&
                !collider->m_needsAssign) {
                m_gathered.push_back(collider);
            }
        }
        for (const auto& child : object.Children()) self(self, *child);
    };
    visit(visit, rigidbody.Owner());
}

void PhysicsBackend::RebuildRigid(Rigidbody& rigidbody) {
    rigidbody.m_needsRebuild = false;
    writeBackOrderDirty = true;  // it may have turned kinematic or dynamic
    PhysicsBody* body = rigidbody.m_body;
    const bool created = body == nullptr;
    if (created) {
        body = &NewBody(PhysicsBody::Kind::Rigid);
        body->rigidbody = &rigidbody;
        btRigidBody::btRigidBodyConstructionInfo info(rigidbody.Mass(), nullptr, nullptr);
        body->object = std::make_unique<btRigidBody>(info);
        body->object->setUserPointer(body);
        rigidbody.m_body = body;
    } else if (!body->inert) {
        RemoveFromWorld(*body);  // its joints stay, refreshed once it is built
    }
    btRigidBody& rigid = *body->Rigid();

    const Transform& transform = rigidbody.Owner().GetTransform();
    const Vector3 position = transform.Position();
    const Quaternion rotation = transform.Rotation();

    // Solid colliders make the body's shape. Triggers ride along on objects of their own,
    // unless there is nothing solid: then the body carries them without contact response.
    GatherAttached(rigidbody);
    const bool anySolid =
        std::any_of(m_gathered.begin(), m_gathered.end(), [](const Collider* c) { return !c->IsTrigger(); });
    const bool triggerOnly = !anySolid && !m_gathered.empty();
    for (Collider* collider : m_gathered) {
        if (!collider->IsTrigger()) continue;
        const bool ownBody = collider->m_body != nullptr && collider->m_body != body;
        if (triggerOnly && ownBody) {
            DestroyBody(*collider->m_body);
        } else if (!triggerOnly && !ownBody) {
            collider->m_body = nullptr;
            CreateColliderBody(*collider);
        }
    }
    body->attached.assign(m_gathered.begin(), m_gathered.end());
    std::erase_if(m_gathered, [anySolid](const Collider* c) { return anySolid && c->IsTrigger(); });

    m_children.clear();
    for (Collider* collider : m_gathered) m_children.push_back(ChildOf(*collider, rigidbody.Owner()));
    body->colliders.assign(m_gathered.begin(), m_gathered.end());
    for (Collider* collider : m_gathered) collider->m_body = body;

    // A pooled copy coming back, or a kinematic switch, keeps the shapes it had.
    const bool sameShapes = !created && body->shape != nullptr && body->built == m_children;
    if (!sameShapes) {
        RemoveFromWorld(*body);  // Bullet keeps pairs and bounds made for the old shape
        std::unique_ptr<btCollisionShape> previousShape = std::move(body->shape);
        std::vector<std::unique_ptr<btCollisionShape>> previousChildren = std::move(body->childShapes);
        body->childShapes.clear();
        if (m_children.size() == 1 && IsIdentity(m_children.front().rotation)) {
            body->originOffset = m_children.front().position;
            body->shape.reset(CreateBulletShape(m_children.front().shape));
        } else {
            // Centre of mass from the children's volumes, so a body turns about its middle.
            std::vector<std::unique_ptr<btCollisionShape>> shapes;
            Vector3 centre{0.0f};
            float totalVolume = 0.0f;
            for (const PhysicsBody::BuiltChild& child : m_children) {
                shapes.emplace_back(CreateBulletShape(child.shape));
                const float volume = ShapeVolume(*shapes.back());
                centre += child.position * volume;
                totalVolume += volume;
            }
            if (totalVolume > 0.0f) centre /= totalVolume;
            auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(m_children.size()));
            for (size_t i = 0; i < m_children.size(); ++i) {
                compound->addChildShape(ToBullet(m_children[i].position - centre, m_children[i].rotation),
                                        shapes[i].get());
                body->childShapes.push_back(std::move(shapes[i]));
            }
            body->originOffset = centre;
            body->shape = std::move(compound);
        }
        body->built.assign(m_children.begin(), m_children.end());
        rigid.setCollisionShape(body->shape.get());
    }
    body->triggerOnly = triggerOnly;
    int flags = rigid.getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (triggerOnly) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rigid.setCollisionFlags(flags);

    const btTransform pose = ToBullet(position + rotation * body->originOffset, rotation);
    rigid.setWorldTransform(pose);
    rigid.setInterpolationWorldTransform(pose);
    MarkMoved(*body);
    body->syncedPosition = position;
    body->syncedRotation = rotation;
    body->syncedScale = transform.LossyScale();
    body->syncedStamp = transform.Version();

    ApplyMassProperties(rigidbody);
    ApplyBodySettings(rigidbody);
    if (created) {
        rigid.setLinearVelocity(ToBullet(rigidbody.m_startVelocity));
        rigid.setAngularVelocity(ToBullet(rigidbody.m_startAngularVelocity));
    }
    AddToWorld(*body);
    if (!rigidbody.UseGravity()) rigid.setGravity(btVector3(0, 0, 0));
    rigid.activate(true);
    if (!created) RefreshJointFrames(*body);
}

void PhysicsBackend::ApplyMassProperties(Rigidbody& rigidbody) {
    btRigidBody& rigid = *rigidbody.m_body->Rigid();
    int flags = rigid.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (rigidbody.IsKinematic()) {
        rigid.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid.setMassProps(0.0f, btVector3(0, 0, 0));
        rigid.setActivationState(DISABLE_DEACTIVATION);
    } else {
        rigid.setCollisionFlags(flags);
        btVector3 inertia(0, 0, 0);
        const float mass = rigidbody.Mass();
        // Triggers carry no mass: a body of triggers alone weighs as a shapeless one.
        if (!rigidbody.m_body->triggerOnly) rigid.getCollisionShape()->calculateLocalInertia(mass, inertia);
        if (inertia.isZero()) inertia.setValue(mass * 0.1f, mass * 0.1f, mass * 0.1f);  // shapeless body
        rigid.setMassProps(mass, inertia);
        if (rigid.getActivationState() == DISABLE_DEACTIVATION) rigid.forceActivationState(ACTIVE_TAG);
    }
    rigid.updateInertiaTensor();
}

void PhysicsBackend::ApplyBodySettings(Rigidbody& rigidbody) {
    if (rigidbody.m_body == nullptr) return;
    btRigidBody& rigid = *rigidbody.m_body->Rigid();
    rigid.setDamping(DampingFromDrag(rigidbody.Drag()), DampingFromDrag(rigidbody.AngularDrag()));
    const RigidbodyConstraints c = rigidbody.Constraints();
    auto factor = [c](RigidbodyConstraints flag) { return HasConstraint(c, flag) ? 0.0f : 1.0f; };
    rigid.setLinearFactor(btVector3(factor(RigidbodyConstraints::FreezePositionX),
                                    factor(RigidbodyConstraints::FreezePositionY),
                                    factor(RigidbodyConstraints::FreezePositionZ)));
    rigid.setAngularFactor(btVector3(factor(RigidbodyConstraints::FreezeRotationX),
                                     factor(RigidbodyConstraints::FreezeRotationY),
                                     factor(RigidbodyConstraints::FreezeRotationZ)));
    if (rigidbody.UseGravity()) {
        rigid.setFlags(rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rigid.setGravity(world.getGravity());
    } else {
        rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rigid.setGravity(btVector3(0, 0, 0));
    }
    rigid.activate(true);
}

// ---- Joints -------------------------------------------------------------------

void PhysicsBackend::DropConstraint(Joint& joint) {
    if (joint.m_constraint == nullptr) return;
    btTypedConstraint& bullet = *joint.m_constraint->bullet;
    for (btRigidBody* rigid : {&bullet.getRigidBodyA(), &bullet.getRigidBodyB()}) {
        if (PhysicsBody* body = PhysicsBody::Of(rigid)) --body->connectedJoints;
    }
    world.removeConstraint(&bullet);
    delete joint.m_constraint;
    joint.m_constraint = nullptr;
}

void PhysicsBackend::DisconnectJointsOf(const PhysicsBody& body) {
    if (body.connectedJoints <= 0) return;
    const btRigidBody* rigid = body.Rigid();
    for (Joint* joint : joints) {
        if (joint->m_constraint == nullptr) continue;
        const btTypedConstraint& constraint = *joint->m_constraint->bullet;
        if (&constraint.getRigidBodyA() != rigid && &constraint.getRigidBodyB() != rigid) continue;
        DropConstraint(*joint);
        unconnectedJoints.push_back(joint);
        structureDirty = true;  // reconnected at the next flush if both bodies remain
    }
}

namespace {
Vector3 DivideByScale(const Vector3& v, const Vector3& scale) {
    Vector3 out = v;
    for (int i = 0; i < 3; ++i) {
        if (scale[i] != 0.0f) out[i] /= scale[i];
    }
    return out;
}
}  // namespace

// Frames are worked out in each body's own Bullet space (where the Bullet origin sits at
// originOffset in the object's turned, unscaled frame), so they do not depend on whether
// the bodies have been synced with their transforms yet.
void PhysicsBackend::JointFrames(Joint& joint, const PhysicsBody& own, const PhysicsBody* other,
                                 btTransform& frameA, btTransform& frameB) {
    const Vector3 localAxis = Normalized(joint.axis);
    // Fixed in this object's space (x along the axis): it turns with the body, so
    // reconnecting in another pose finds the same frame on this side.
    const Quaternion axisRotation =
        FromToRotation(Vec3::Right, Magnitude(localAxis) > 0.0f ? localAxis : Vec3::Right);
    const Vector3 ownScale = own.Owner().GetTransform().LossyScale();
    frameA = ToBullet(joint.anchor * ownScale - own.originOffset, axisRotation);

    const Vector3 otherScale = other != nullptr ? other->Owner().GetTransform().LossyScale() : Vector3{1.0f};
    const Vector3 otherOffset = other != nullptr ? other->originOffset : Vector3{0.0f};
    const uint64_t otherId = other != nullptr ? other->rigidbody->InstanceId() : 0;
    if (joint.m_hasRestFrame && joint.m_restFrameBodyId == otherId) {
        frameB = ToBullet(joint.m_restFramePosition * otherScale - otherOffset, joint.m_restFrameRotation);
        return;
    }
    // First connection: the bodies' pose to each other now is the joint's rest.
    const btTransform worldFrame = own.Rigid()->getWorldTransform() * frameA;
    frameB = other != nullptr ? other->Rigid()->getWorldTransform().inverse() * worldFrame : worldFrame;
    if (other != nullptr && joint.useConnectedAnchor) {
        frameB.setOrigin(ToBullet(joint.connectedAnchor * otherScale - otherOffset));
    }
    joint.m_hasRestFrame = true;
    joint.m_restFrameBodyId = otherId;
    joint.m_restFramePosition = DivideByScale(FromBullet(frameB.getOrigin()) + otherOffset, otherScale);
    joint.m_restFrameRotation = FromBullet(frameB.getRotation());
}

void PhysicsBackend::TryConnect(Joint& joint) {
    Rigidbody* own = nullptr;
    for (const auto& component : joint.Owner().Components()) {
        auto* candidate = dynamic_cast<Rigidbody*>(component.get());
        if (candidate != nullptr && ActiveBody(*candidate) != nullptr) own = candidate;
    }
    if (own == nullptr) return;
    Rigidbody* other = joint.connectedBody.Get();
    if (joint.connectedBody && (ActiveBody(*other) == nullptr || other == own)) return;

    btTransform frameA;
    btTransform frameB;
    JointFrames(joint, *own->m_body, other != nullptr ? other->m_body : nullptr, frameA, frameB);
    btRigidBody& rigidA = *own->m_body->Rigid();
    btRigidBody* rigidB = other != nullptr ? other->m_body->Rigid() : nullptr;
    auto* constraint = new JointConstraint{std::unique_ptr<btTypedConstraint>(
        CreateBulletConstraint(joint.Limits(), rigidA, rigidB, frameA, frameB))};
    btTypedConstraint& bullet = *constraint->bullet;
    if (std::isfinite(joint.breakForce)) bullet.setBreakingImpulseThreshold(joint.breakForce * lastStep);
    world.addConstraint(&bullet, !joint.enableCollision);
    joint.m_constraint = constraint;
    ++own->m_body->connectedJoints;
    if (other != nullptr) ++other->m_body->connectedJoints;
    rigidA.activate(true);
    if (rigidB != nullptr) rigidB->activate(true);
}

// A rebuilt body keeps its Bullet object, so its constraints stay: only their frames
// move with its new centre of mass or scale. (Reconnecting would make new constraints,
// every step for a body being rescaled.)
void PhysicsBackend::RefreshJointFrames(const PhysicsBody& body) {
    if (body.connectedJoints <= 0) return;
    const btRigidBody* rigid = body.Rigid();
    for (Joint* joint : joints) {
        if (joint->m_constraint == nullptr) continue;
        btTypedConstraint& bullet = *joint->m_constraint->bullet;
        if (&bullet.getRigidBodyA() != rigid && &bullet.getRigidBodyB() != rigid) continue;
        const PhysicsBody* own = PhysicsBody::Of(&bullet.getRigidBodyA());
        const PhysicsBody* other = PhysicsBody::Of(&bullet.getRigidBodyB());
        if (own == nullptr) continue;
        btTransform frameA;
        btTransform frameB;
        JointFrames(*joint, *own, other, frameA, frameB);
        SetBulletConstraintFrames(joint->Limits(), bullet, frameA, frameB);
        bullet.getRigidBodyA().activate(true);
        bullet.getRigidBodyB().activate(true);
    }
}

void PhysicsBackend::CheckBrokenJoints() {
    for (Joint* joint : joints) {
        if (joint->m_constraint == nullptr || joint->m_constraint->bullet->isEnabled()) continue;
        DropConstraint(*joint);
        joint->m_broken = true;
        Log::Info("Joint on '{0}' broke", joint->Owner().Name());
    }
}

// ---- Stepping -----------------------------------------------------------------

void PhysicsBackend::SyncStaticBody(PhysicsBody& body) {
    const Transform& transform = body.Owner().GetTransform();
    const uint64_t stamp = transform.Version();
    if (stamp == body.syncedStamp) return;  // not moved since the last exchange
    body.syncedStamp = stamp;
    const Vector3 scale = transform.LossyScale();
    const Vector3 position = transform.Position();
    const Quaternion rotation = transform.Rotation();
    const bool rescaled = scale != body.syncedScale;
    if (rescaled) RefreshColliderShape(body, scale);
    if (!rescaled && position == body.syncedPosition && rotation == body.syncedRotation) return;
    body.syncedPosition = position;
    body.syncedRotation = rotation;
    body.object->setWorldTransform(ToBullet(position + rotation * body.originOffset, rotation));
    MarkMoved(body);
    world.updateSingleAabb(body.object.get());
}

void PhysicsBackend::SyncRigidBody(PhysicsBody& body, float stepSeconds) {
    Rigidbody& rigidbody = *body.rigidbody;
    btRigidBody& rigid = *body.Rigid();
    Transform& transform = rigidbody.Owner().GetTransform();
    const bool applyTargets = stepSeconds > 0.0f;
    const bool hasTarget = applyTargets && (rigidbody.m_pendingPosition || rigidbody.m_pendingRotation);
    // Untouched since the last exchange: Bullet already has this pose. (An unmoved kinematic
    // body needs nothing either: Bullet takes its velocity from its own last two poses.)
    if (!hasTarget && transform.Version() == body.syncedStamp) {
        NotePreStepVelocity(body, stepSeconds);
        return;
    }
    // Rescaling is picked up at steps only: queries between steps skip the scale walk.
    if (applyTargets && transform.LossyScale() != body.syncedScale && !RescaleInPlace(body)) {
        RebuildRigid(rigidbody);
    }
    Vector3 position = transform.Position();
    Quaternion rotation = transform.Rotation();
    if (hasTarget) {
        if (rigidbody.m_pendingPosition) position = *rigidbody.m_pendingPosition;
        if (rigidbody.m_pendingRotation) rotation = glm::normalize(*rigidbody.m_pendingRotation);
        rigidbody.m_pendingPosition.reset();
        rigidbody.m_pendingRotation.reset();
        transform.SetPositionAndRotation(position, rotation);
        position = transform.Position();
        rotation = transform.Rotation();
    }
    body.syncedStamp = transform.Version();
    const bool moved = position != body.syncedPosition || rotation != body.syncedRotation;
    if (!moved) {
        NotePreStepVelocity(body, stepSeconds);
        return;
    }
    const btTransform target = ToBullet(position + rotation * body.originOffset, rotation);
    MarkMoved(body);
    if (rigidbody.IsKinematic()) {
        // Bullet gives a kinematic body the velocity of its move (from the pose of the last
        // step to this one) at the start of the step, so that contacts push properly.
        rigid.setWorldTransform(target);
        RefreshBounds(body);
    } else {
        rigid.setWorldTransform(target);
        rigid.setInterpolationWorldTransform(target);
        rigid.activate(true);
        RefreshBounds(body);
    }
    body.syncedPosition = position;
    body.syncedRotation = rotation;
    NotePreStepVelocity(body, stepSeconds);
}

void PhysicsBackend::RefreshBounds(PhysicsBody& body) {
    if (stepping) {
        body.boundsStale = true;
    } else {
        world.updateSingleAabb(body.object.get());
    }
}

// A body of one untilted shape keeps its Bullet shape through a rescale, scaled in place
// (a corpse shrinking away does this every step): no new shape, no trip out of the
// broadphase, joints kept. Anything else is rebuilt.
bool PhysicsBackend::RescaleInPlace(PhysicsBody& body) {
    if (body.inert || body.shape == nullptr || !body.childShapes.empty() || body.colliders.size() != 1 ||
        body.colliders.front() == nullptr || body.built.size() != 1) {
        return false;
    }
    const Collider& collider = *body.colliders.front();
    Rigidbody& rigidbody = *body.rigidbody;
    const Transform& transform = rigidbody.Owner().GetTransform();
    const Vector3 position = transform.Position();
    const Quaternion rotation = transform.Rotation();
    const PhysicsBody::BuiltChild child = ChildOf(collider, rigidbody.Owner());
    const ColliderShape& before = body.built.front().shape;
    if (child.shape.kind != before.kind || child.shape.axis != before.axis || !IsIdentity(child.rotation)) {
        return false;
    }
    if (!RescaleBulletShape(*body.shape, before, child.shape)) return false;
    MarkMoved(body);
    body.built.front() = child;
    body.originOffset = child.position;
    body.syncedScale = transform.LossyScale();
    ApplyMassProperties(rigidbody);
    btRigidBody& rigid = *body.Rigid();
    const btTransform pose = ToBullet(position + rotation * body.originOffset, rotation);
    rigid.setWorldTransform(pose);
    if (!rigidbody.IsKinematic()) rigid.setInterpolationWorldTransform(pose);
    rigid.activate(true);
    // Cached contact points were measured on the old size; the next step finds new ones.
    MarkReshaped(body);
    RefreshBounds(body);
    RefreshJointFrames(body);
    return true;
}

// The velocity going into the step, for the relative velocity of new collisions: a
// kinematic body's is that of its move since the last step, as Bullet will compute it.
void PhysicsBackend::NotePreStepVelocity(PhysicsBody& body, float stepSeconds) {
    const btRigidBody& rigid = *body.Rigid();
    if (stepSeconds > 0.0f && body.rigidbody->IsKinematic()) {
        if (rigid.getWorldTransform() == rigid.getInterpolationWorldTransform()) {
            body.preStepVelocity.setZero();  // standing still since the last step
            return;
        }
        btVector3 angular;
        btTransformUtil::calculateVelocity(rigid.getInterpolationWorldTransform(), rigid.getWorldTransform(),
                                           stepSeconds, body.preStepVelocity, angular);
    } else {
        body.preStepVelocity = rigid.getLinearVelocity();
    }
}

void PhysicsBackend::SyncFromTransforms(float stepSeconds) {
    Flush();
    const uint32_t repair = repairLayers;
    repairLayers = 0;
    for (size_t i = 0; i < bodies.size(); ++i) {
        PhysicsBody& body = *bodies[i];
        if (body.pairedLayer >= 0) {
            const int layer = body.Layer();
            if (layer != body.pairedLayer || (repair & (1u << layer)) != 0) Repair(body);
        }
        if (body.kind == PhysicsBody::Kind::Rigid) {
            SyncRigidBody(body, stepSeconds);
        } else {
            SyncStaticBody(body);
        }
    }
    Flush();
}

void PhysicsBackend::SortWriteBackOrder() {
    writeBackOrderDirty = false;
    writeBackOrder.clear();
    for (auto& owned : bodies) {
        if (owned->IsDynamic()) writeBackOrder.push_back(owned.get());
    }
    auto depth = [](const PhysicsBody* body) {
        size_t levels = 0;
        for (const SceneObject* object = body->Owner().Parent(); object != nullptr; object = object->Parent())
            ++levels;
        return levels;
    };
    for (PhysicsBody* body : writeBackOrder) {
        body->writeBackKey = {depth(body), body->rigidbody->InstanceId()};
    }
    std::sort(writeBackOrder.begin(), writeBackOrder.end(),
              [](const PhysicsBody* a, const PhysicsBody* b) { return a->writeBackKey < b->writeBackKey; });
}

void PhysicsBackend::WriteBack() {
    if (writeBackOrderDirty) SortWriteBackOrder();
    for (PhysicsBody* each : writeBackOrder) {
        PhysicsBody& body = *each;
        const btRigidBody& rigid = *body.Rigid();
        if (!rigid.isActive()) continue;  // asleep: Bullet did not move it
        const btTransform& pose = rigid.getWorldTransform();
        const Quaternion rotation = FromBullet(pose.getRotation());
        const Vector3 position = FromBullet(pose.getOrigin()) - rotation * body.originOffset;
        Transform& transform = body.rigidbody->Owner().GetTransform();
        transform.SetPositionAndRotation(position, rotation);
        body.syncedPosition = transform.Position();
        body.syncedRotation = transform.Rotation();
        body.syncedStamp = transform.Version();
    }
}

void PhysicsBackend::Step(float stepSeconds) {
    ++stepNumber;
    lastStep = stepSeconds;
    stepping = true;
    SyncFromTransforms(stepSeconds);
    stepping = false;
    world.stepSimulation(stepSeconds, 0, stepSeconds);
    WriteBack();
    CheckBrokenJoints();
    contacts.Process(world);
}

// ---- Bounds -------------------------------------------------------------------

void BoundsAwareWorld::updateAabbs() {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* object = m_collisionObjects[i];
        PhysicsBody* body = PhysicsBody::Of(object);
        if (body == nullptr) {
            if (object->isActive()) updateSingleAabb(object);
            continue;
        }
        // Static bodies and triggers refresh their bounds when synced; kinematic bodies
        // move only when synced; parked bodies pair with nothing.
        const bool refresh = body->boundsStale || (!body->inert && body->IsDynamic() && object->isActive());
        body->boundsStale = false;
        if (refresh) updateSingleAabb(object);
    }
}

void BoundsAwareWorld::saveKinematicState(btScalar timeStep) {
    if (timeStep == 0.0f) return;
    const btVector3 zero(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
        if (body == nullptr || !body->isKinematicObject() || body->getActivationState() == ISLAND_SLEEPING)
            continue;
        if (body->getWorldTransform() == body->getInterpolationWorldTransform()) {
            body->setLinearVelocity(zero);
            body->setAngularVelocity(zero);
            body->setInterpolationLinearVelocity(zero);
            body->setInterpolationAngularVelocity(zero);
        } else {
            body->saveKinematicState(timeStep);
        }
    }
}

// ---- Filtering ----------------------------------------------------------------

bool PhysicsBackend::MayPair(const PhysicsBody& a, const PhysicsBody& b) {
    if (a.rigidbody != nullptr && a.rigidbody == b.rigidbody) return false;
    const bool trigger = a.IsTriggerBody() || b.IsTriggerBody();
    // A trigger needs a body on one side; solid pairs need something that moves by physics.
    if (trigger) return a.rigidbody != nullptr || b.rigidbody != nullptr;
    return a.IsDynamic() || b.IsDynamic();
}

bool PhysicsBackend::MayCollideNow(const PhysicsBody& a, const PhysicsBody& b) const {
    if (!a.DetectsCollisions() || !b.DetectsCollisions()) return false;
    if (a.colliders.empty() || b.colliders.empty()) return false;
    return system.GetLayerCollision(a.Layer(), b.Layer());
}

}  // namespace engine
