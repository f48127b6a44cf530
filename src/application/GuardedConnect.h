#pragma once

#include "Guard.h"

#include <QObject>

#include <type_traits>
#include <utility>

namespace application {

namespace detail {

// Function objects with exactly the slot's parameters, so that Qt passes them as many of a
// signal's arguments as it would pass the slot itself, with the call running through the guard.
template <typename Receiver, typename Class, typename Result, typename... Args>
auto guardedMember(Receiver* receiver, Result (Class::*slot)(Args...)) {
    return [receiver, slot](Args... args) {
        guarded([&] { (receiver->*slot)(std::forward<Args>(args)...); });
    };
}

template <typename Receiver, typename Class, typename Result, typename... Args>
auto guardedMember(Receiver* receiver, Result (Class::*slot)(Args...) noexcept) {
    return [receiver, slot](Args... args) {
        guarded([&] { (receiver->*slot)(std::forward<Args>(args)...); });
    };
}

template <typename Functor, typename Class, typename Result, typename... Args>
auto guardedFunctor(Functor functor, Result (Class::*)(Args...) const) {
    return [functor = std::move(functor)](Args... args) {
        guarded([&] { functor(std::forward<Args>(args)...); });
    };
}

template <typename Functor, typename Class, typename Result, typename... Args>
auto guardedFunctor(Functor functor, Result (Class::*)(Args...)) {
    return [functor = std::move(functor)](Args... args) mutable {
        guarded([&] { functor(std::forward<Args>(args)...); });
    };
}

} // namespace detail

// Connects a signal as QObject::connect does, to a member function of the receiver or to a
// function object (a lambda) living as long as the receiver, with every call running through the
// guard: whatever it throws goes to the error box and stops there. Every handler of the
// program's own that Qt calls through a signal is connected this way, so none can be wired
// without the guard. What stays a plain connect calls none of the program's code: a signal
// forwarded as another signal, or Qt's own slots (a dialog's accept, deleteLater). Handlers Qt
// calls as virtual functions (events) guard themselves.
template <typename Sender, typename Signal, typename Receiver, typename Slot>
QMetaObject::Connection connectGuarded(Sender* sender, Signal signal, Receiver* receiver,
                                       Slot slot) {
    if constexpr (std::is_member_function_pointer_v<Slot>)
        return QObject::connect(sender, signal, receiver, detail::guardedMember(receiver, slot));
    else
        return QObject::connect(sender, signal, receiver,
                                detail::guardedFunctor(std::move(slot), &Slot::operator()));
}

} // namespace application
