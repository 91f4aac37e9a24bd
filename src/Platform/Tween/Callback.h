// A move-only void() callable for tween completions and delayed calls. Small callables (a step
// holding a weak handle, a pointer and a few cells) live inside the object, so waiting on a tween
// allocates nothing; larger ones go to the heap.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace Match3::Platform {

class Callback {
public:
    static constexpr std::size_t InlineSize = 6 * sizeof(void*);

    Callback() noexcept = default;
    Callback(std::nullptr_t) noexcept {}  // NOLINT(google-explicit-constructor): as std::function

    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, Callback> && std::is_invocable_r_v<void, std::decay_t<F>&>)
    Callback(F&& callable) {  // NOLINT(google-explicit-constructor): takes any callable, as std::function
        using Stored = std::decay_t<F>;
        // An empty std::function or a null function pointer makes an empty callback.
        if constexpr (std::is_constructible_v<bool, const Stored&>) {
            if (!static_cast<bool>(callable)) return;
        }
        if constexpr (FitsInline<Stored>()) {
            ::new (static_cast<void*>(_storage)) Stored(std::forward<F>(callable));
            _ops = &InlineOps<Stored>;
        } else {
            ::new (static_cast<void*>(_storage)) Stored*(new Stored(std::forward<F>(callable)));
            _ops = &HeapOps<Stored>;
        }
    }

    Callback(Callback&& other) noexcept { TakeFrom(other); }
    Callback& operator=(Callback&& other) noexcept {
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    Callback& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    Callback(const Callback&) = delete;
    Callback& operator=(const Callback&) = delete;
    ~Callback() { Reset(); }

    explicit operator bool() const noexcept { return _ops != nullptr; }
    // Calling an empty callback does nothing.
    void operator()() {
        if (_ops) _ops->call(_storage);
    }

private:
    struct Ops {
        void (*call)(void* storage);
        void (*move)(void* from, void* to) noexcept;  // leaves `from` destroyed
        void (*destroy)(void* storage) noexcept;
    };

    template <class T>
    static constexpr bool FitsInline() {
        return sizeof(T) <= InlineSize && alignof(T) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<T>;
    }

    template <class T>
    static constexpr Ops InlineOps{
        [](void* storage) { (*std::launder(static_cast<T*>(storage)))(); },
        [](void* from, void* to) noexcept {
            T* source = std::launder(static_cast<T*>(from));
            ::new (to) T(std::move(*source));
            source->~T();
        },
        [](void* storage) noexcept { std::launder(static_cast<T*>(storage))->~T(); },
    };

    template <class T>
    static constexpr Ops HeapOps{
        [](void* storage) { (**std::launder(static_cast<T**>(storage)))(); },
        [](void* from, void* to) noexcept { ::new (to) T*(*std::launder(static_cast<T**>(from))); },
        [](void* storage) noexcept { delete *std::launder(static_cast<T**>(storage)); },
    };

    void TakeFrom(Callback& other) noexcept {
        if (!other._ops) return;
        other._ops->move(other._storage, _storage);
        _ops = std::exchange(other._ops, nullptr);
    }
    void Reset() noexcept {
        if (const Ops* ops = std::exchange(_ops, nullptr)) ops->destroy(_storage);
    }

    alignas(std::max_align_t) unsigned char _storage[InlineSize];
    const Ops* _ops = nullptr;
};

}  // namespace Match3::Platform
