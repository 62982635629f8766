#include "foundation/Pool.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/Log.h"
#include "engine/World.h"
#include "foundation/Liveness.h"

namespace freefall {

namespace {

std::string PoolNameOf(const std::string& templateName) {
    std::string name = templateName;
    std::replace(name.begin(), name.end(), '|', ' ');
    return name;
}

// "<name> |<n>" -> "<name>": the part before the first bar, less the blank before it.
std::string_view TemplateNameOf(std::string_view copyName) {
    const std::string_view beforeBar = copyName.substr(0, copyName.find('|'));
    return beforeBar.empty() ? beforeBar : beforeBar.substr(0, beforeBar.size() - 1);
}

}  // namespace

Pool::PoolData* Pool::FindPoolData(const engine::SceneObject& original) {
    const auto found = _pools.find(original.InstanceId());
    return found != _pools.end() ? &found->second : nullptr;
}

const Pool::PoolData* Pool::FindPool(const engine::SceneObject& original) const {
    const auto found = _pools.find(original.InstanceId());
    return found != _pools.end() ? &found->second : nullptr;
}

bool Pool::PoolExists(const engine::SceneObject& original) const {
    return FindPool(original) != nullptr;
}

Pool::PoolData& Pool::PoolFor(engine::SceneObject& original) {
    if (PoolData* existing = FindPoolData(original)) {
        // Someone destroyed the holder: new copies need a place again.
        if (!existing->Parent)
            existing->Parent = &GetWorld().CreateObject("Pool " + existing->Name, &Owner());
        return *existing;
    }
    return CreatePool(original);
}

Pool::PoolData& Pool::CreatePool(engine::SceneObject& original) {
    if (PoolData* existing = FindPoolData(original)) return *existing;
    PoolData data;
    data.Name = PoolNameOf(original.Name());
    data.Template = original;
    data.Parent = &GetWorld().CreateObject("Pool " + data.Name, &Owner());
    PoolData& created = _pools.emplace(original.InstanceId(), std::move(data)).first->second;

    // Copies are found again by the name they carry, which is the pool's name.
    auto named = _templatesByName.find(created.Name);
    if (named == _templatesByName.end()) {
        _templatesByName.emplace(created.Name, engine::Ref<engine::SceneObject>(original));
    } else if (!named->second) {
        named->second = original;
    } else if (named->second.Get() != &original) {
        engine::Log::Warning(
            "[Pool] Two templates are named '{0}': copies of the later one go back only with Remove(copy, "
            "template)",
            created.Name);
    }
    return created;
}

engine::SceneObject* Pool::MakeCopy(PoolData& pool, engine::SceneObject& original,
                                    engine::SceneObject& parent, std::string_view baseName) {
    const engine::Transform& parentTransform = parent.GetTransform();
    const engine::Transform& pattern = original.GetTransform();
    // Named before its hooks run, so a copy's OnCreate already sees its pool name.
    engine::SceneObject* copy =
        GetWorld().Instantiate(original, parentTransform.TransformPoint(pattern.LocalPosition()),
                               parentTransform.Rotation() * pattern.LocalRotation(), &parent,
                               fmt::format("{0} |{1}", baseName, pool.NextIndex()));
    if (copy == nullptr) return nullptr;
    copy->GetTransform().CopyLocalFrom(pattern);
    return copy;
}

engine::SceneObject* Pool::Create(engine::SceneObject& original) {
    PoolData& pool = PoolFor(original);
    engine::SceneObject* copy = nullptr;
    while (copy == nullptr && pool.CanRecycle()) copy = pool.Destroyed.PopFront().Get();
    if (copy != nullptr) {
        copy->SetActive(true);
    } else {
        copy = MakeCopy(pool, original, *pool.Parent, pool.Name);
        if (copy == nullptr) return nullptr;
        copy->SetActive(true);
    }
    pool.Alive.push_back(copy);
    return copy;
}

engine::SceneObject* Pool::Create(engine::SceneObject& original, const engine::Vector3& position,
                                  const engine::Quaternion& rotation) {
    engine::SceneObject* copy = Create(original);
    if (copy != nullptr) copy->GetTransform().SetPositionAndRotation(position, rotation);
    return copy;
}

engine::SceneObject* Pool::Create(engine::SceneObject& original, engine::SceneObject* parent) {
    if (parent == nullptr) return Create(original);
    PoolData& pool = PoolFor(original);
    engine::SceneObject* copy = nullptr;
    while (copy == nullptr && pool.CanRecycle()) copy = pool.Destroyed.PopFront().Get();
    if (copy != nullptr) {
        copy->SetParent(parent, true);
        copy->SetActive(true);
    } else {
        copy = MakeCopy(pool, original, *parent, pool.Name);
        if (copy == nullptr) return nullptr;
        copy->SetActive(true);
    }
    pool.Alive.push_back(copy);
    return copy;
}

void Pool::Remove(engine::SceneObject& copy, engine::SceneObject& original) {
    PoolData* pool = FindPoolData(original);
    if (pool == nullptr) return;
    auto alive =
        std::find_if(pool->Alive.begin(), pool->Alive.end(),
                     [&copy](const engine::Ref<engine::SceneObject>& each) { return each.Get() == &copy; });
    if (alive != pool->Alive.end()) pool->Alive.erase(alive);
    copy.SetActive(false);
    pool->Destroyed.PushBack(&copy);
}

void Pool::Remove(engine::SceneObject& copy) {
    const auto named = _templatesByName.find(TemplateNameOf(copy.Name()));
    if (named == _templatesByName.end() || !named->second) return;
    Remove(copy, *named->second);
}

void Pool::RemoveIn(engine::SceneObject& copy, float seconds) {
    StartTask(RemovingIn(engine::Ref<engine::SceneObject>(copy), seconds));
}

engine::Task Pool::RemovingIn(engine::Ref<engine::SceneObject> copy, float seconds) {
    co_await engine::Wait(seconds);
    // The copy may have been destroyed by other code meanwhile.
    if (VelmoraTools::IsAlive(copy.Get())) Remove(*copy);
}

void Pool::PrewarmPool(engine::SceneObject& original, int count) {
    PoolData& pool = PoolFor(original);
    while (pool.NextIndex() < count) {
        engine::SceneObject* copy = MakeCopy(pool, original, *pool.Parent, pool.Name);
        if (copy == nullptr) return;
        pool.Destroyed.PushBack(copy);
        copy->SetActive(false);
    }
}

void Pool::PrewarmPool(const PrewarmPoolData& entry) {
    if (!entry.Template) {
        engine::Log::Warning("[Pool] A prewarm entry has no template; skipped");
        return;
    }
    PrewarmPool(*entry.Template, entry.Count);
}

void Pool::OnStart() {
    for (const PrewarmPoolData& entry : _prewarmPoolDatas) PrewarmPool(entry);
}

}  // namespace freefall
