// Process-wide typed publish/subscribe channel for small value records.
// A handler is (object, member function); the pair is its identity. Subscribe returns a Subscription
// that keeps the handler on the bus while it lives; subscribing an equal handler again shares the one entry.
// Publish walks a snapshot of the list, so handlers may subscribe, unsubscribe and publish freely.
// Publish observers (recorders, diagnostics) see every publish before its handlers run.
#pragma once

#include <any>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Match3::Core {

class EventBus;

// The bus's hold on one handler, shared by every Subscription of that handler.
struct SubscriptionSlot {
    int holders = 0;
    bool listed = true;      // still in its type's list (a Clear drops it without touching the slot)
    bool silenced = false;   // its owner is gone: a delivery in progress must not call it
    std::uint64_t clears = 0;  // the bus's clear count when it was added
    void (*remove)(const SubscriptionSlot*) = nullptr;
};

// Keeps one handler subscribed until it is reset or destroyed. Move-only; an empty one holds nothing.
// Reset ends the subscription as an unsubscribe does: a delivery already in progress still reaches the
// handler. Destruction means the owner is going: a delivery in progress skips the handler from then on,
// so an object that dies inside a handler is never called afterwards.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept : _slot(std::move(other._slot)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _slot = std::move(other._slot);
        }
        return *this;
    }
    ~Subscription() { Release(true); }

    void Reset() { Release(false); }
    // True while the handler is on the bus (false once reset, unsubscribed or cleared).
    bool Active() const;

private:
    friend class EventBus;
    explicit Subscription(std::shared_ptr<SubscriptionSlot> slot) : _slot(std::move(slot)) { ++_slot->holders; }

    void Release(bool ownerGone) {
        if (!_slot) return;
        const auto slot = std::move(_slot);
        if (--slot->holders > 0) return;
        if (ownerGone) slot->silenced = true;
        if (slot->listed) slot->remove(slot.get());
    }

    std::shared_ptr<SubscriptionSlot> _slot;
};

// Several subscriptions of one owner, ended together.
class Subscriptions {
public:
    void Add(Subscription subscription) { _held.push_back(std::move(subscription)); }
    // Ends every one as Subscription::Reset does.
    void Reset() {
        for (auto& subscription : _held) subscription.Reset();
        _held.clear();
    }
    bool Empty() const { return _held.empty(); }

private:
    std::vector<Subscription> _held;
};

class EventBus {
public:
    // Appends the handler, or joins the entry an equal handler (same object, same method) already has,
    // so it runs once per publish however often it is subscribed. The handler stays until every
    // Subscription of it has gone (or Unsubscribe or Clear removes it).
    template <class T, class C>
    static Subscription Subscribe(C* target, void (C::*method)(T)) { return AddEntry<T>(target, method); }
    template <class T, class C>
    static Subscription Subscribe(C* target, void (C::*method)(const T&)) { return AddEntry<T>(target, method); }

    // Removes the handler's entry at once, whoever holds its Subscriptions; does nothing when there is none.
    template <class T, class C>
    static void Unsubscribe(C* target, void (C::*method)(T)) { RemoveEntry<T>(MakeKey(target, method)); }
    template <class T, class C>
    static void Unsubscribe(C* target, void (C::*method)(const T&)) { RemoveEntry<T>(MakeKey(target, method)); }

    // Calls every handler subscribed at the moment of the call, in subscription order, each with its own copy.
    // An error thrown by a handler stops this delivery and propagates to the caller.
    template <class T>
    static void Publish(const T& evt) {
        if (!Observers().empty()) NotifyObservers(typeid(T), &evt);
        const auto* list = Find<T>();
        if (list == nullptr || !*list) return;
        // Lists are replaced, never changed in place, so holding the current one is the snapshot.
        const EntryList<T> snapshot = *list;
        for (const auto& entry : *snapshot) {
            if (!entry.slot->silenced) entry.call(evt);
        }
    }

    // Removes the handlers of every type (publish observers stay).
    static void Clear() {
        Lists().clear();
        ++Generation();
        ++ClearCount();
    }

    // Called with the record's type and address at the start of every Publish, in publish order, so a
    // nested publish is seen after the one whose handler made it. Returns an id for RemovePublishObserver.
    using PublishObserver = std::function<void(std::type_index, const void*)>;
    static int AddPublishObserver(PublishObserver observer) {
        static int nextId = 1;
        Observers().emplace_back(nextId, std::move(observer));
        return nextId++;
    }
    static void RemovePublishObserver(int id) {
        std::erase_if(Observers(), [id](const auto& entry) { return entry.first == id; });
    }

    // True when a publish of T would reach anyone (a handler or a publish observer): a record that is
    // costly to build need not be built otherwise.
    template <class T>
    static bool Wanted() {
        return !Observers().empty() || HandlerCount<T>() > 0;
    }

    // Number of handlers currently subscribed for T (diagnostics and tests).
    template <class T>
    static std::size_t HandlerCount() {
        const auto* list = Find<T>();
        return list == nullptr || !*list ? 0 : (*list)->size();
    }

private:
    friend class Subscription;

    // Identity of (object, member function): the object address, the method pointer's type and bytes.
    struct HandlerKey {
        const void* target = nullptr;
        std::type_index methodType = typeid(void);
        std::array<unsigned char, 32> methodBytes{};

        bool operator==(const HandlerKey& other) const {
            return target == other.target && methodType == other.methodType && methodBytes == other.methodBytes;
        }
    };

    template <class T>
    struct Entry {
        HandlerKey key;
        std::shared_ptr<SubscriptionSlot> slot;
        std::function<void(T)> call;
    };

    // One type's handlers; Subscribe and Unsubscribe install a changed copy (publishes are far more
    // frequent than subscriptions, and a publish then takes its snapshot without copying handlers).
    template <class T>
    using EntryList = std::shared_ptr<const std::vector<Entry<T>>>;

    template <class C, class M>
    static HandlerKey MakeKey(C* target, M method) {
        static_assert(sizeof(M) <= 32, "member function pointer too large");
        HandlerKey key;
        key.target = target;
        key.methodType = typeid(M);
        std::memcpy(key.methodBytes.data(), &method, sizeof(M));
        return key;
    }

    template <class T, class C, class M>
    static Subscription AddEntry(C* target, M method) {
        auto [it, added] = Lists().try_emplace(typeid(T));
        if (added) {
            it->second = EntryList<T>{};
            ++Generation();
        }
        auto& list = std::any_cast<EntryList<T>&>(it->second);
        const HandlerKey key = MakeKey(target, method);
        if (list) {
            for (const auto& entry : *list) {
                if (entry.key == key) return Subscription(entry.slot);
            }
        }
        auto slot = std::make_shared<SubscriptionSlot>();
        slot->clears = ClearCount();
        slot->remove = &RemoveSlot<T>;
        auto next = list ? std::make_shared<std::vector<Entry<T>>>(*list) : std::make_shared<std::vector<Entry<T>>>();
        next->push_back(Entry<T>{key, slot, [target, method](T evt) { (target->*method)(evt); }});
        list = std::move(next);
        return Subscription(std::move(slot));
    }

    // Installs a copy of T's list without the first entry that matches.
    template <class T, class Match>
    static void RemoveFirst(Match matches) {
        auto* list = Find<T>();
        if (list == nullptr || !*list) return;
        const auto& entries = **list;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (matches(entries[i])) {
                entries[i].slot->listed = false;
                auto next = std::make_shared<std::vector<Entry<T>>>(entries);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                *list = std::move(next);
                return;
            }
        }
    }

    template <class T>
    static void RemoveEntry(const HandlerKey& key) {
        RemoveFirst<T>([&key](const Entry<T>& entry) { return entry.key == key; });
    }

    template <class T>
    static void RemoveSlot(const SubscriptionSlot* slot) {
        if (slot->clears != ClearCount()) return;  // its list went with a Clear
        RemoveFirst<T>([slot](const Entry<T>& entry) { return entry.slot.get() == slot; });
    }

    // The type's list, or null before its first subscription. The lookup is remembered per type until
    // the table changes (a type added, Clear), so a publish does not hash the type every time.
    template <class T>
    static EntryList<T>* Find() {
        static EntryList<T>* found = nullptr;
        static std::uint64_t foundIn = 0;
        if (foundIn != Generation()) {
            auto& lists = Lists();
            auto it = lists.find(typeid(T));
            found = it == lists.end() ? nullptr : std::any_cast<EntryList<T>>(&it->second);
            foundIn = Generation();
        }
        return found;
    }

    static void NotifyObservers(std::type_index type, const void* evt) {
        const auto observers = Observers();  // an observer may add or remove observers
        for (const auto& [id, observer] : observers) observer(type, evt);
    }

    static std::vector<std::pair<int, PublishObserver>>& Observers() {
        static std::vector<std::pair<int, PublishObserver>> observers;
        return observers;
    }

    // Node-based, so a remembered element stays valid while other types are added.
    static std::unordered_map<std::type_index, std::any>& Lists() {
        static std::unordered_map<std::type_index, std::any> lists;
        return lists;
    }

    static std::uint64_t& ClearCount() {
        static std::uint64_t clears = 0;
        return clears;
    }

    // Bumped whenever Lists() gains a type or is cleared; starts at 1, so no lookup counts as remembered at first.
    static std::uint64_t& Generation() {
        static std::uint64_t generation = 1;
        return generation;
    }
};

inline bool Subscription::Active() const {
    return _slot && _slot->listed && _slot->clears == EventBus::ClearCount();
}

}  // namespace Match3::Core
