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

// Bullet damping is the fraction of velocity lost per second; drag is a rate.
float DampingFromDrag(float drag) {
    return std::clamp(1.0f - std::exp(-drag), 0.0f, 1.0f);
}
}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const PhysicsBody* a = PhysicsBody::Of(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
    const PhysicsBody* b = PhysicsBody::Of(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    if (a == nullptr || b == nullptr) return true;
    return PhysicsBackend::MayPair(*a, *b);
}

bool PhysicsBody::IsDynamic() const {
    return kind == Kind::Rigid && !rigidbody->IsKinematic();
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
    for (auto& body : bodies) RemoveFromWorld(*body);
    bodies.clear();
}

// ---- Registration -------------------------------------------------------------

void PhysicsBackend::AddCollider(Collider& collider) {
    colliders.push_back(&collider);
    collider.m_needsAssign = true;
    structureDirty = true;
}

void PhysicsBackend::RemoveCollider(Collider& collider) {
    DetachCollider(collider);
    contacts.Forget(collider);
    std::erase(colliders, &collider);
    collider.m_attached = nullptr;
    collider.m_needsAssign = false;
    structureDirty = true;
}

void PhysicsBackend::AddRigidbody(Rigidbody& body) {
    rigidbodies.push_back(&body);
    body.m_needsRebuild = true;
    // Colliders below may have belonged to an outer body or stood alone.
    for (Collider* collider : body.Owner().GetComponentsInChildren<Collider>(true)) {
        if (collider->m_system != nullptr) collider->m_needsAssign = true;
    }
    structureDirty = true;
}

void PhysicsBackend::RemoveRigidbody(Rigidbody& body) {
    for (Collider* collider : colliders) {
        if (collider->m_attached != &body) continue;
        if (collider->m_body != nullptr && collider->m_body->kind != PhysicsBody::Kind::Rigid) {
            DestroyBody(*collider->m_body);
        }
        collider->m_body = nullptr;
        collider->m_attached = nullptr;
        collider->m_needsAssign = true;
    }
    if (body.m_body != nullptr) {
        body.m_startVelocity = FromBullet(body.m_body->Rigid()->getLinearVelocity());
        body.m_startAngularVelocity = FromBullet(body.m_body->Rigid()->getAngularVelocity());
        DestroyBody(*body.m_body);
        body.m_body = nullptr;
    }
    std::erase(rigidbodies, &body);
    body.m_needsRebuild = false;
    structureDirty = true;
}

void PhysicsBackend::AddJoint(Joint& joint) {
    joints.push_back(&joint);
    joint.m_broken = false;
    structureDirty = true;
}

void PhysicsBackend::RemoveJoint(Joint& joint) {
    DropConstraint(joint);
    std::erase(joints, &joint);
}

void PhysicsBackend::RequestRebuild(Rigidbody& body) {
    body.m_needsRebuild = true;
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
    if (btRigidBody* rigid = body.Rigid()) {
        world.addRigidBody(rigid, ALL_GROUPS, ALL_GROUPS);
    } else {
        world.addCollisionObject(body.object.get(), ALL_GROUPS, ALL_GROUPS);
    }
}

void PhysicsBackend::RemoveFromWorld(PhysicsBody& body) {
    if (body.object == nullptr || body.object->getBroadphaseHandle() == nullptr) return;
    if (btRigidBody* rigid = body.Rigid()) {
        world.removeRigidBody(rigid);
    } else {
        world.removeCollisionObject(body.object.get());
    }
}

void PhysicsBackend::DestroyBody(PhysicsBody& body) {
    if (body.kind == PhysicsBody::Kind::Rigid) DisconnectJointsOf(body);
    RemoveFromWorld(body);
    // Entries of colliders that already left are null until the body is rebuilt.
    for (Collider* collider : body.colliders) {
        if (collider != nullptr && collider->m_body == &body) collider->m_body = nullptr;
    }
    body.colliders.clear();
    writeBackOrderDirty = true;
    const size_t index = body.index;
    if (index + 1 != bodies.size()) {
        std::swap(bodies[index], bodies.back());
        bodies[index]->index = index;
    }
    bodies.pop_back();
}

Rigidbody* PhysicsBackend::FindRigidbodyFor(const Collider& collider) const {
    for (const SceneObject* object = &collider.Owner(); object != nullptr; object = object->Parent()) {
        for (Rigidbody* body : object->GetComponents<Rigidbody>()) {
            if (body->m_system != nullptr) return body;
        }
    }
    return nullptr;
}

void PhysicsBackend::DetachCollider(Collider& collider) {
    PhysicsBody* body = collider.m_body;
    if (body == nullptr) {
        if (collider.m_attached != nullptr && !collider.IsTrigger()) RequestRebuild(*collider.m_attached);
        return;
    }
    if (body->kind == PhysicsBody::Kind::Rigid) {
        RequestRebuild(*body->rigidbody);
        std::replace(body->colliders.begin(), body->colliders.end(), &collider,
                     static_cast<Collider*>(nullptr));
        collider.m_body = nullptr;
    } else {
        DestroyBody(*body);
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
            collider->m_needsAssign = true;
            structureDirty = true;
        } else if (body != nullptr && !collider->IsTrigger() && &collider->Owner() != &body->Owner()) {
            // Same body, but the collider's pose relative to it may have changed.
            RequestRebuild(*body);
        }
    }
}

void PhysicsBackend::Flush() {
    NoticeReparenting();
    if (!structureDirty) return;
    structureDirty = false;
    for (Collider* collider : std::vector<Collider*>(colliders)) {
        if (!collider->m_needsAssign) continue;
        collider->m_needsAssign = false;
        DetachCollider(*collider);
        Rigidbody* body = FindRigidbodyFor(*collider);
        collider->m_attached = body;
        if (collider->IsTrigger() || body == nullptr) {
            CreateColliderBody(*collider);
        } else {
            RequestRebuild(*body);
        }
    }
    structureDirty = false;
    for (Rigidbody* body : rigidbodies) {
        if (body->m_needsRebuild) RebuildRigid(*body);
    }
    for (Joint* joint : joints) {
        if (joint->m_constraint == nullptr && !joint->m_broken) TryConnect(*joint);
    }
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
    body.object->setWorldTransform(
        ToBullet(body.syncedPosition + body.syncedRotation * body.originOffset, body.syncedRotation));
    AddToWorld(body);
}

void PhysicsBackend::RefreshColliderShape(PhysicsBody& body, const Vector3& scale) {
    Collider& collider = *body.colliders.front();
    std::unique_ptr<btCollisionShape> previous = std::move(body.shape);
    body.shape.reset(CreateBulletShape(collider.ShapeAt(scale)));
    body.object->setCollisionShape(body.shape.get());
    body.originOffset = collider.Center() * scale;
    body.syncedScale = scale;
    if (body.object->getBroadphaseHandle() != nullptr) world.updateSingleAabb(body.object.get());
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
    } else {
        DisconnectJointsOf(*body);
        RemoveFromWorld(*body);
    }
    btRigidBody& rigid = *body->Rigid();

    const Transform& transform = rigidbody.Owner().GetTransform();
    const Vector3 position = transform.Position();
    const Quaternion rotation = transform.Rotation();
    const Quaternion inverseRotation = glm::inverse(rotation);

    std::vector<Collider*> gathered;
    for (Collider* collider : colliders) {
        if (collider->m_attached == &rigidbody && !collider->IsTrigger() && !collider->m_needsAssign) {
            gathered.push_back(collider);
        }
    }
    struct Child {
        std::unique_ptr<btCollisionShape> shape;
        Vector3 position;
        Quaternion rotation;
    };
    std::vector<Child> children;
    for (Collider* collider : gathered) {
        const Transform& own = collider->Owner().GetTransform();
        Child child;
        child.shape.reset(CreateBulletShape(collider->ShapeAt(own.LossyScale())));
        child.position = inverseRotation * (own.TransformPoint(collider->Center()) - position);
        child.rotation = inverseRotation * own.Rotation();
        children.push_back(std::move(child));
    }

    std::unique_ptr<btCollisionShape> previousShape = std::move(body->shape);
    std::vector<std::unique_ptr<btCollisionShape>> previousChildren = std::move(body->childShapes);
    body->childShapes.clear();
    body->colliders = gathered;
    for (Collider* collider : gathered) collider->m_body = body;
    if (children.size() == 1 && IsIdentity(children.front().rotation)) {
        body->originOffset = children.front().position;
        body->shape = std::move(children.front().shape);
    } else {
        // Centre of mass from the children's volumes, so a body turns about its middle.
        Vector3 centre{0.0f};
        float totalVolume = 0.0f;
        for (const Child& child : children) {
            const float volume = ShapeVolume(*child.shape);
            centre += child.position * volume;
            totalVolume += volume;
        }
        if (totalVolume > 0.0f) centre /= totalVolume;
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(children.size()));
        for (Child& child : children) {
            compound->addChildShape(ToBullet(child.position - centre, child.rotation), child.shape.get());
            body->childShapes.push_back(std::move(child.shape));
        }
        body->originOffset = centre;
        body->shape = std::move(compound);
    }
    rigid.setCollisionShape(body->shape.get());
    const btTransform pose = ToBullet(position + rotation * body->originOffset, rotation);
    rigid.setWorldTransform(pose);
    rigid.setInterpolationWorldTransform(pose);
    body->syncedPosition = position;
    body->syncedRotation = rotation;
    body->syncedScale = transform.LossyScale();

    ApplyMassProperties(rigidbody);
    ApplyBodySettings(rigidbody);
    if (created) {
        rigid.setLinearVelocity(ToBullet(rigidbody.m_startVelocity));
        rigid.setAngularVelocity(ToBullet(rigidbody.m_startAngularVelocity));
    }
    AddToWorld(*body);
    if (!rigidbody.UseGravity()) rigid.setGravity(btVector3(0, 0, 0));
    rigid.activate(true);
    previousChildren.clear();
    previousShape.reset();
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
        rigid.getCollisionShape()->calculateLocalInertia(mass, inertia);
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
    world.removeConstraint(joint.m_constraint->bullet.get());
    delete joint.m_constraint;
    joint.m_constraint = nullptr;
}

void PhysicsBackend::DisconnectJointsOf(const PhysicsBody& body) {
    const btRigidBody* rigid = body.Rigid();
    for (Joint* joint : joints) {
        if (joint->m_constraint == nullptr) continue;
        const btTypedConstraint& constraint = *joint->m_constraint->bullet;
        if (&constraint.getRigidBodyA() != rigid && &constraint.getRigidBodyB() != rigid) continue;
        DropConstraint(*joint);
        structureDirty = true;  // reconnected at the next flush if both bodies remain
    }
}

void PhysicsBackend::TryConnect(Joint& joint) {
    Rigidbody* own = nullptr;
    for (Rigidbody* candidate : joint.Owner().GetComponents<Rigidbody>()) {
        if (candidate->m_body != nullptr) own = candidate;
    }
    if (own == nullptr) return;
    Rigidbody* other = joint.connectedBody.Get();
    if (joint.connectedBody && (other->m_body == nullptr || other == own)) return;

    const Transform& ownTransform = joint.Owner().GetTransform();
    const Vector3 worldAnchor = ownTransform.TransformPoint(joint.anchor);
    const Vector3 worldAxis = ownTransform.TransformDirection(Normalized(joint.axis));
    const Quaternion axisRotation =
        FromToRotation(Vec3::Right, Magnitude(worldAxis) > 0.0f ? worldAxis : Vec3::Right);
    btRigidBody& rigidA = *own->m_body->Rigid();
    const btTransform frameA = rigidA.getWorldTransform().inverse() * ToBullet(worldAnchor, axisRotation);
    btTransform frameB;
    btRigidBody* rigidB = nullptr;
    if (other != nullptr) {
        rigidB = other->m_body->Rigid();
        const Vector3 anchorB = joint.useConnectedAnchor
                                    ? other->Owner().GetTransform().TransformPoint(joint.connectedAnchor)
                                    : worldAnchor;
        frameB = rigidB->getWorldTransform().inverse() * ToBullet(anchorB, axisRotation);
    } else {
        frameB = ToBullet(worldAnchor, axisRotation);
    }
    auto* constraint = new JointConstraint{std::unique_ptr<btTypedConstraint>(
        CreateBulletConstraint(joint.Limits(), rigidA, rigidB, frameA, frameB))};
    btTypedConstraint& bullet = *constraint->bullet;
    if (std::isfinite(joint.breakForce)) bullet.setBreakingImpulseThreshold(joint.breakForce * lastStep);
    world.addConstraint(&bullet, !joint.enableCollision);
    joint.m_constraint = constraint;
    rigidA.activate(true);
    if (rigidB != nullptr) rigidB->activate(true);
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
    const Vector3 scale = transform.LossyScale();
    const Vector3 position = transform.Position();
    const Quaternion rotation = transform.Rotation();
    const bool rescaled = scale != body.syncedScale;
    if (rescaled) RefreshColliderShape(body, scale);
    if (!rescaled && position == body.syncedPosition && rotation == body.syncedRotation) return;
    body.syncedPosition = position;
    body.syncedRotation = rotation;
    body.object->setWorldTransform(ToBullet(position + rotation * body.originOffset, rotation));
    world.updateSingleAabb(body.object.get());
}

void PhysicsBackend::SyncRigidBody(PhysicsBody& body, float stepSeconds) {
    Rigidbody& rigidbody = *body.rigidbody;
    btRigidBody& rigid = *body.Rigid();
    Transform& transform = rigidbody.Owner().GetTransform();
    const bool applyTargets = stepSeconds > 0.0f;
    // Rescaling is picked up at steps only: queries between steps skip the scale walk.
    if (applyTargets && transform.LossyScale() != body.syncedScale) RebuildRigid(rigidbody);
    const bool hasTarget = applyTargets && (rigidbody.m_pendingPosition || rigidbody.m_pendingRotation);
    Vector3 position = transform.Position();
    Quaternion rotation = transform.Rotation();
    if (hasTarget) {
        if (rigidbody.m_pendingPosition) position = *rigidbody.m_pendingPosition;
        if (rigidbody.m_pendingRotation) rotation = glm::normalize(*rigidbody.m_pendingRotation);
        rigidbody.m_pendingPosition.reset();
        rigidbody.m_pendingRotation.reset();
        transform.SetPosition(position);
        transform.SetRotation(rotation);
        position = transform.Position();
        rotation = transform.Rotation();
    }
    const bool moved = position != body.syncedPosition || rotation != body.syncedRotation;
    const btTransform target = ToBullet(position + rotation * body.originOffset, rotation);
    if (rigidbody.IsKinematic()) {
        if (applyTargets) {
            // Kinematic bodies carry the velocity of their move so that contacts push properly.
            btVector3 linear(0, 0, 0), angular(0, 0, 0);
            if (moved)
                btTransformUtil::calculateVelocity(rigid.getWorldTransform(), target, stepSeconds, linear,
                                                   angular);
            rigid.setInterpolationWorldTransform(rigid.getWorldTransform());
            rigid.setLinearVelocity(linear);
            rigid.setAngularVelocity(angular);
        }
        if (moved) {
            rigid.setWorldTransform(target);
            world.updateSingleAabb(&rigid);
        }
    } else if (moved) {
        rigid.setWorldTransform(target);
        rigid.setInterpolationWorldTransform(target);
        rigid.activate(true);
        world.updateSingleAabb(&rigid);
    }
    body.syncedPosition = position;
    body.syncedRotation = rotation;
    body.preStepVelocity = rigid.getLinearVelocity();
}

void PhysicsBackend::SyncFromTransforms(float stepSeconds) {
    Flush();
    for (size_t i = 0; i < bodies.size(); ++i) {
        PhysicsBody& body = *bodies[i];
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
        const btTransform& pose = rigid.getWorldTransform();
        const Quaternion rotation = FromBullet(pose.getRotation());
        const Vector3 position = FromBullet(pose.getOrigin()) - rotation * body.originOffset;
        Transform& transform = body.rigidbody->Owner().GetTransform();
        transform.SetPosition(position);
        transform.SetRotation(rotation);
        body.syncedPosition = transform.Position();
        body.syncedRotation = transform.Rotation();
    }
}

void PhysicsBackend::Step(float stepSeconds) {
    lastStep = stepSeconds;
    SyncFromTransforms(stepSeconds);
    world.stepSimulation(stepSeconds, 0, stepSeconds);
    WriteBack();
    CheckBrokenJoints();
    contacts.Process(world);
}

// ---- Filtering ----------------------------------------------------------------

bool PhysicsBackend::MayPair(const PhysicsBody& a, const PhysicsBody& b) {
    if (a.rigidbody != nullptr && a.rigidbody == b.rigidbody) return false;
    const bool trigger = a.kind == PhysicsBody::Kind::Trigger || b.kind == PhysicsBody::Kind::Trigger;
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
