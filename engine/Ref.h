#pragma once
// Weak references between engine objects. A Ref reads false once its target is
// destroyed, so components never hold dangling pointers. While a hierarchy is
// being copied, every Ref copied along is recorded so that references into the
// copied hierarchy can be pointed at the copy afterwards.
// Objects and references belong to the main thread: a Ref's target may be freed by
// the main thread at any time. A remap records only the copies made on its own thread.
#include <cstddef>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

#include "engine/Object.h"

namespace engine {

class RefBase;

// Records the Refs copied while it is active and rebinds those pointing at mapped objects.
class RefRemap {
public:
    RefRemap();
    ~RefRemap();
    RefRemap(const RefRemap&) = delete;
    RefRemap& operator=(const RefRemap&) = delete;

    void Map(const Object* original, Object* copy) { m_map[original] = copy; }
    // References to `original` are emptied: it has no copy.
    void MapToNothing(const Object* original) { m_map[original] = nullptr; }
    // Ends recording and rebinds every recorded Ref whose target was mapped.
    void Apply();

    static void OnCopied(RefBase* ref) {
        if (s_active != nullptr) s_active->m_refs.insert(ref);
    }
    static void OnDestroyed(RefBase* ref) {
        if (s_active != nullptr) s_active->m_refs.erase(ref);
    }

private:
    static inline thread_local RefRemap* s_active = nullptr;
    RefRemap* m_previous = nullptr;
    std::unordered_set<RefBase*> m_refs;
    std::unordered_map<const Object*, Object*> m_map;
};

class RefBase {
public:
    RefBase() = default;
    RefBase(const RefBase& other) : m_link(other.m_link) { RefRemap::OnCopied(this); }
    RefBase(RefBase&& other) noexcept : m_link(std::move(other.m_link)) { RefRemap::OnCopied(this); }
    RefBase& operator=(const RefBase& other) {
        m_link = other.m_link;
        RefRemap::OnCopied(this);
        return *this;
    }
    RefBase& operator=(RefBase&& other) noexcept {
        m_link = std::move(other.m_link);
        RefRemap::OnCopied(this);
        return *this;
    }
    ~RefBase() { RefRemap::OnDestroyed(this); }

    Object* GetObject() const { return m_link ? m_link->target : nullptr; }
    explicit operator bool() const { return GetObject() != nullptr; }
    void Reset() { m_link.reset(); }

protected:
    explicit RefBase(const Object* object) : m_link(object != nullptr ? object->Link() : nullptr) {}

private:
    friend class RefRemap;
    std::shared_ptr<ObjectLink> m_link;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : RefBase(object) {}
    Ref(T& object) : RefBase(&object) {}
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
        : RefBase(other) {}

    T* Get() const { return static_cast<T*>(GetObject()); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    operator T*() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
};

}  // namespace engine
