#pragma once
// A list of callbacks invoked together. (object, member function) pairs and free functions
// compare equal, so Remove takes out the most recent matching registration; lambdas are
// added with a token. Invoke calls a snapshot in registration order: callbacks added while
// invoking wait for the next Invoke, callbacks removed while invoking are skipped if they
// have not run yet. A OneShotEvent empties itself before calling what it held.
// Not thread-safe: lists belong to the game thread.
//
// Liveness hook: a target type opts in by providing, findable by argument-dependent lookup,
//     auto CallbackLivenessProbe(const T* target);  // returns a copyable callable bool()
// The probe is taken when the callback is added and asked on every Invoke, so it must not
// touch the target itself (which may be freed by then): capture a shared liveness link.
// Registrations whose probe says dead are skipped and dropped.
// Targets that are engine objects are held through a Ref instead, so that a list copied
// with a hierarchy by Instantiate calls the copies of the targets inside that hierarchy.
// A callback that throws is logged and ends only its own call; the others still run.
#include <algorithm>
#include <array>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/Ref.h"

namespace engine {

// Runs `call` so that an exception from it is logged and ends only that call, as
// nothing throws across subsystems.
template <class Call>
void CallGuarded(const char* what, Call&& call) {
    try {
        call();
    } catch (const std::exception& error) {
        Log::Error("{0} failed: {1}", what, error.what());
    } catch (...) {
        Log::Error("{0} failed: unknown error", what);
    }
}

template <class T>
concept HasCallbackLiveness = requires(const T* target) {
    { CallbackLivenessProbe(target)() } -> std::convertible_to<bool>;
};

template <class... Args>
class Event {
public:
    using Token = uint64_t;
    static constexpr Token INVALID_TOKEN = 0;
    using FreeFunction = void (*)(Args...);

    Event() = default;
    // Copies take the registrations (new tokens are not issued: a token names the same
    // callback in both lists); an Invoke in progress on the source is not shared.
    Event(const Event& other) : _oneShot(other._oneShot), _nextToken(other._nextToken) { CopyEntries(other); }
    Event& operator=(const Event& other) {
        if (this != &other) {
            Clear();
            _oneShot = other._oneShot;
            _nextToken = other._nextToken;
            CopyEntries(other);
        }
        return *this;
    }
    Event(Event&& other) noexcept
        : _entries(std::move(other._entries)), _oneShot(other._oneShot), _nextToken(other._nextToken) {
        other._entries.clear();
    }
    Event& operator=(Event&& other) noexcept {
        if (this != &other) {
            Clear();
            _entries = std::move(other._entries);
            other._entries.clear();
            _oneShot = other._oneShot;
            _nextToken = other._nextToken;
        }
        return *this;
    }
    ~Event() {
        // A callback may destroy the list that is calling it; the running Invoke must stop.
        for (InvokeFrame* frame = _frames; frame; frame = frame->outer) frame->listDestroyed = true;
    }

    template <class T, class C>
    requires std::derived_from<T, C>
    void Add(T* object, void (C::*method)(Args...)) { AddMember<T, C, void (C::*)(Args...)>(object, method); }
    template <class T, class C>
    requires std::derived_from<T, C>
    void Add(const T* object, void (C::*method)(Args...) const) {
        AddMember<const T, const C, void (C::*)(Args...) const>(object, method);
    }
    template <class T, class C>
    requires std::derived_from<T, C>
    void Remove(T* object, void (C::*method)(Args...)) {
        RemoveMatching(MemberKey<const C, void (C::*)(Args...)>(static_cast<const C*>(object), method));
    }
    template <class T, class C>
    requires std::derived_from<T, C>
    void Remove(const T* object, void (C::*method)(Args...) const) {
        RemoveMatching(MemberKey<const C, void (C::*)(Args...) const>(static_cast<const C*>(object), method));
    }

    void Add(FreeFunction function) {
        if (!function) {
            Log::Error("Event.Add: the function is null; nothing added");
            return;
        }
        auto entry = NewEntry(FunctionKey(function));
        entry->thunk = [](const Entry& e, Args&... args) {
            FreeFunction f;
            std::memcpy(&f, e.key.method.data(), sizeof f);
            f(args...);
        };
        _entries.push_back(std::move(entry));
    }
    void Remove(FreeFunction function) {
        if (function) RemoveMatching(FunctionKey(function));
    }

    // Lambdas and other callables; keep the token to remove it again.
    template <class F>
    requires std::invocable < std::decay_t<F>
    &, Args&... > &&std::is_class_v<std::decay_t<F>> Token Add(F&& callable) {
        std::function<void(Args...)> function(std::forward<F>(callable));
        if (!function) {
            Log::Error("Event.Add: the callback is empty; nothing added");
            return INVALID_TOKEN;
        }
        auto entry = NewEntry(Key{});
        entry->function = std::move(function);
        const Token token = entry->token;
        _entries.push_back(std::move(entry));
        return token;
    }
    void Remove(Token token) {
        if (token == INVALID_TOKEN) return;
        for (auto it = _entries.rbegin(); it != _entries.rend(); ++it) {
            if ((*it)->token == token) {
                (*it)->removed = true;
                _entries.erase(std::next(it).base());
                return;
            }
        }
        ForEachPending([token](Entry& e) { return e.token == token; });
    }

    template <class F>
    Event& operator+=(F&& callback) requires requires(Event& e, F&& f) {
        e.Add(std::forward<F>(f));
    }
    {
        Add(std::forward<F>(callback));
        return *this;
    }
    template <class F>
    Event& operator-=(F&& callback) requires requires(Event& e, F&& f) {
        e.Remove(std::forward<F>(f));
    }
    {
        Remove(std::forward<F>(callback));
        return *this;
    }

    void Invoke(Args... args) {
        if (_entries.empty()) return;
        InvokeFrame frame{_frames};
        FrameGuard guard{*this, frame};
        frame.pending = std::move(_spare);
        frame.pending.clear();
        if (_oneShot) {
            frame.pending.swap(_entries);  // the list is empty before the first call
        } else {
            frame.pending.assign(_entries.begin(), _entries.end());
        }
        for (const auto& entry : frame.pending) {
            if (entry->removed) continue;
            if (!IsAlive(*entry)) {
                Drop(entry.get());
                continue;
            }
            if (_oneShot) entry->removed = true;  // it is spent; a later Remove must not find it
            CallGuarded("A callback", [&] {
                if (entry->function) {
                    entry->function(args...);
                } else {
                    entry->thunk(*entry, args...);
                }
            });
            if (frame.listDestroyed) return;
        }
    }

    int Count() const { return static_cast<int>(_entries.size()); }
    bool Empty() const { return _entries.empty(); }
    bool IsOneShot() const { return _oneShot; }
    // Also cancels callbacks that an Invoke in progress has not reached yet.
    void Clear() {
        for (auto& entry : _entries) entry->removed = true;
        _entries.clear();
        ForEachPending([](Entry&) { return true; }, /*all=*/true);
    }

protected:
    struct OneShotTag {};
    explicit Event(OneShotTag) : _oneShot(true) {}

private:
    struct Key {
        const void* target = nullptr;
        const void* type = nullptr;  // tells member pointers of different classes apart
        std::array<unsigned char, 2 * sizeof(void*)> method{};
        bool operator==(const Key&) const = default;
        bool IsSet() const { return type != nullptr; }
    };
    struct Entry {
        Key key;
        Token token = INVALID_TOKEN;
        void (*thunk)(const Entry&, Args&...) = nullptr;
        std::function<void(Args...)> function;
        std::function<bool()> isAlive;  // empty: the target type has no liveness
        // Engine-object targets: the target is read through this reference (see the top).
        Ref<Object> targetRef;
        const void* (*resolveTarget)(const Entry&) = nullptr;
        bool removed = false;
    };
    static const void* TargetOf(const Entry& entry) {
        return entry.resolveTarget != nullptr ? entry.resolveTarget(entry) : entry.key.target;
    }
    static bool IsAlive(const Entry& entry) {
        if (entry.resolveTarget != nullptr) return static_cast<bool>(entry.targetRef);
        return !entry.isAlive || entry.isAlive();
    }
    static bool Matches(const Entry& entry, const Key& key) {
        return entry.key.type == key.type && entry.key.method == key.method && TargetOf(entry) == key.target;
    }
    using EntryPtr = std::shared_ptr<Entry>;  // shared so a running callback survives its removal

    struct InvokeFrame {
        InvokeFrame* outer = nullptr;
        std::vector<EntryPtr> pending;
        bool listDestroyed = false;
    };
    struct FrameGuard {
        Event& list;
        InvokeFrame& frame;
        FrameGuard(Event& l, InvokeFrame& f) : list(l), frame(f) { list._frames = &frame; }
        ~FrameGuard() {
            if (frame.listDestroyed) return;
            list._frames = frame.outer;
            frame.pending.clear();
            list._spare = std::move(frame.pending);  // keep the capacity for the next Invoke
        }
    };

    template <class Method>
    static const void* TypeTag() {
        static const char tag = 0;
        return &tag;
    }

    template <class C, class Method>
    static Key MemberKey(C* object, Method method) {
        static_assert(sizeof(Method) <= sizeof(Key::method), "member function pointer too large");
        Key key;
        key.target = object;
        key.type = TypeTag<Method>();
        std::memcpy(key.method.data(), &method, sizeof method);
        return key;
    }
    static Key FunctionKey(FreeFunction function) {
        Key key;
        key.type = TypeTag<FreeFunction>();
        std::memcpy(key.method.data(), &function, sizeof function);
        return key;
    }

    template <class T, class C, class Method>
    void AddMember(T* object, Method method) {
        if (!object || !method) {
            Log::Error("Event.Add: the object or the method is null; nothing added");
            return;
        }
        C* target = static_cast<C*>(object);
        auto entry = NewEntry(MemberKey<C, Method>(target, method));
        entry->thunk = [](const Entry& e, Args&... args) {
            Method m;
            std::memcpy(&m, e.key.method.data(), sizeof m);
            C* self = static_cast<C*>(const_cast<void*>(TargetOf(e)));
            (self->*m)(args...);
        };
        using Target = std::remove_const_t<T>;
        if constexpr (std::is_base_of_v<Object, Target>) {
            entry->targetRef = Ref<Object>(static_cast<Object*>(const_cast<Target*>(object)));
            entry->resolveTarget = [](const Entry& e) -> const void* {
                const Object* target = e.targetRef.Get();
                return target != nullptr ? static_cast<const C*>(static_cast<const Target*>(target))
                                         : nullptr;
            };
        } else if constexpr (HasCallbackLiveness<Target>) {
            entry->isAlive = CallbackLivenessProbe(static_cast<const Target*>(object));
        }
        _entries.push_back(std::move(entry));
    }

    EntryPtr NewEntry(const Key& key) {
        auto entry = std::make_shared<Entry>();
        entry->key = key;
        entry->token = _nextToken++;
        return entry;
    }

    void RemoveMatching(const Key& key) {
        for (auto it = _entries.rbegin(); it != _entries.rend(); ++it) {
            if (Matches(**it, key)) {
                (*it)->removed = true;
                _entries.erase(std::next(it).base());
                return;
            }
        }
        // In a one-shot Invoke the callbacks left the list already; cancel one not yet run.
        ForEachPending([&key](Entry& e) { return e.key.IsSet() && Matches(e, key); });
    }

    // Marks pending entries of the running one-shot Invokes that match (the last match only,
    // unless `all`). Ordinary lists share their entries with the snapshot, so nothing to do.
    template <class Match>
    void ForEachPending(Match match, bool all = false) {
        if (!_oneShot) return;
        for (InvokeFrame* frame = _frames; frame; frame = frame->outer) {
            for (auto it = frame->pending.rbegin(); it != frame->pending.rend(); ++it) {
                Entry& e = **it;
                if (e.removed || !match(e)) continue;
                e.removed = true;
                if (!all) return;
            }
        }
    }

    void Drop(Entry* entry) {
        entry->removed = true;
        auto it = std::find_if(_entries.begin(), _entries.end(),
                               [entry](const EntryPtr& e) { return e.get() == entry; });
        if (it != _entries.end()) _entries.erase(it);
    }

    void CopyEntries(const Event& other) {
        _entries.reserve(other._entries.size());
        for (const auto& entry : other._entries) {
            auto copy = std::make_shared<Entry>(*entry);
            copy->removed = false;
            _entries.push_back(std::move(copy));
        }
    }

    std::vector<EntryPtr> _entries;
    std::vector<EntryPtr> _spare;
    InvokeFrame* _frames = nullptr;
    bool _oneShot = false;
    Token _nextToken = 1;
};

// Empties itself before calling, so a callback that adds itself again stays for next time.
template <class... Args>
class OneShotEvent : public Event<Args...> {
public:
    OneShotEvent() : Event<Args...>(typename Event<Args...>::OneShotTag{}) {}
};

}  // namespace engine
