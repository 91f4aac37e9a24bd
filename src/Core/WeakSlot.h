// One process-wide registration of the live provider behind a seam (the shell, the store overlay, the
// account session...). Held weakly, so a provider that dies reads as none; registering replaces the
// earlier one, and an empty pointer unregisters. A registry derives from it to name its seam.
#pragma once

#include <memory>
#include <utility>

namespace Match3::Core {

template <class T>
class WeakSlot {
public:
    WeakSlot() = delete;

    static void Register(std::weak_ptr<T> provider) { Held() = std::move(provider); }
    // The live provider, or null.
    static std::shared_ptr<T> Current() { return Held().lock(); }

    // `ask(provider)` for a live provider, else `otherwise`.
    template <class R, class Ask>
    static R AskOr(R otherwise, Ask&& ask) {
        const auto provider = Current();
        return provider ? static_cast<R>(std::forward<Ask>(ask)(*provider)) : otherwise;
    }

private:
    static std::weak_ptr<T>& Held() {
        static std::weak_ptr<T> held;
        return held;
    }
};

}  // namespace Match3::Core
