#pragma once

#include <utility>

namespace application {

// Shows what escaped a handler in the error box. Called only from inside a catch block.
void reportCurrentException() noexcept;

// Every entry point from Qt into the program's own code runs through this: an exception that
// leaves the handler is shown in the error box and stops there, so it never unwinds through
// Qt's frames. The program then goes on with the state the handler left. Returns whether the
// handler completed.
template <typename Handler> bool guarded(Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (...) {
        reportCurrentException();
        return false;
    }
}

} // namespace application
