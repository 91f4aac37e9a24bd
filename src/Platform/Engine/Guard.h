// The engine's error boundary around game callbacks: an error is logged with where it happened and
// the frame goes on, the way a scripting layer treats a failing behaviour.
#pragma once

#include <exception>
#include <string>
#include <utility>

#include "Platform/Diagnostics/Log.h"

namespace Match3::Platform {

template <class F>
bool Guarded(const char* where, F&& callback) {
    try {
        std::forward<F>(callback)();
        return true;
    } catch (const std::exception& error) {
        Log::Error(std::string(where) + ": " + error.what());
    } catch (...) {
        Log::Error(std::string(where) + ": unknown error");
    }
    return false;
}

}  // namespace Match3::Platform
