#pragma once
// An interface element used as a pattern: the template hides itself on its first
// frame and hands out copies with Clone(); a copy that is no longer needed goes back
// with Unclone() and is reused, last parked first, by the next Clone().
//
// T derives from Prototype<T> and implements OnClone and OnUnclone. Derived OnStart
// and OnDestroy overrides call Prototype<T>'s first. A copy goes under the template's
// parent with the template's local placement and layout values (anchors, pivot, size).
#include <algorithm>
#include <vector>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/ui/LayoutRect.h"
#include "foundation/Liveness.h"

namespace VelmoraTools::Core::DesignPatterns {

template <class T>
class Prototype : public engine::Component {
public:
    Prototype() = default;
    // A copy remembers its template but never inherits parked copies.
    Prototype(const Prototype& other) : engine::Component(other), clonedFrom(other.clonedFrom) {}

    bool IsOriginal() const { return !clonedFrom; }
    T* Original() {
        Prototype* current = this;
        while (current->clonedFrom) current = current->clonedFrom.Get();
        return static_cast<T*>(current);
    }

    // Called on the template: a parked copy if there is one, else a new copy.
    T* Clone() {
        T* copy = nullptr;
        if (poolClones.empty()) {
            copy = MakeCopy();
            if (copy == nullptr) return nullptr;
        } else {
            copy = poolClones.back().Get();
            poolClones.pop_back();
            if (!IsAlive(copy)) return Clone();  // parked copy destroyed meanwhile: skip it
        }
        copy->Owner().SetActive(true);
        static_cast<Prototype*>(copy)->OnClone();
        return copy;
    }

    // Called on a copy: hides it and parks it on the template for reuse.
    void Unclone() {
        if (IsOriginal()) return;
        Prototype* original = Original();
        auto& parked = original->poolClones;
        const bool alreadyParked = std::any_of(parked.begin(), parked.end(),
                                               [this](const engine::Ref<T>& p) { return p.Get() == this; });
        if (alreadyParked) return;  // parking twice would hand the same copy out twice
        Owner().SetActive(false);
        OnUnclone();
        parked.push_back(static_cast<T*>(this));
    }

    size_t ParkedCount() const { return poolClones.size(); }

protected:
    void OnStart() override {
        if (IsOriginal()) Owner().SetActive(false);
    }

    void OnDestroy() override {
        if (!IsOriginal()) return;
        for (const engine::Ref<T>& parked : poolClones) {
            if (parked) GetWorld().Destroy(parked->Owner());
        }
        poolClones.clear();
    }

    virtual void OnClone() = 0;
    virtual void OnUnclone() = 0;

    engine::Ref<T> clonedFrom;
    std::vector<engine::Ref<T>> poolClones;

private:
    // The template's layout values, stated explicitly rather than left to the copy.
    static void CopyLayout(const engine::SceneObject& pattern, engine::SceneObject& copy) {
        const auto* from = pattern.GetComponent<engine::LayoutRect>();
        auto* to = copy.GetComponent<engine::LayoutRect>();
        if (from == nullptr || to == nullptr) return;
        to->SetAnchorMin(from->AnchorMin());
        to->SetAnchorMax(from->AnchorMax());
        to->SetPivot(from->Pivot());
        to->SetSizeDelta(from->SizeDelta());
    }

    T* MakeCopy() {
        engine::SceneObject& pattern = Owner();
        engine::SceneObject* copyObject = GetWorld().Instantiate(pattern, pattern.Parent());
        if (copyObject == nullptr) return nullptr;
        copyObject->GetTransform().CopyLocalFrom(pattern.GetTransform());
        CopyLayout(pattern, *copyObject);
        // The copy's component sits at the same index as this one on the template.
        const auto& components = pattern.Components();
        const auto self = std::find_if(components.begin(), components.end(),
                                       [this](const auto& c) { return c.get() == this; });
        const size_t index = static_cast<size_t>(self - components.begin());
        T* copy = index < copyObject->Components().size()
                      ? dynamic_cast<T*>(copyObject->Components()[index].get())
                      : nullptr;
        if (copy == nullptr) {
            engine::Log::Error("Prototype: the copy of '{0}' lost its component; nothing cloned",
                               pattern.Name());
            GetWorld().Destroy(*copyObject);
            return nullptr;
        }
        static_cast<Prototype*>(copy)->clonedFrom = static_cast<T*>(this);
        return copy;
    }
};

}  // namespace VelmoraTools::Core::DesignPatterns
