// TEvent: a published event, such as OnMouseUp. It holds the handler, bound to
// an object, and the name of the published method it was bound to, so that a
// stored window description can name it again.
#pragma once

#include <functional>
#include <string>
#include <utility>

class TPersistent;

template <typename... Args>
class TEvent {
public:
    TEvent() = default;
    // A handler that no window description names (set by code).
    TEvent(std::function<void(Args...)> handler) : handler_(std::move(handler)) {}
    TEvent(std::string methodName, std::function<void(Args...)> handler)
        : methodName_(std::move(methodName)), handler_(std::move(handler)) {}

    // `method` of `object`, published under `methodName`.
    template <typename T>
    static TEvent Bind(std::string methodName, T* object, void (T::*method)(Args...)) {
        return TEvent(std::move(methodName),
                      [object, method](Args... args) { (object->*method)(args...); });
    }

    explicit operator bool() const { return static_cast<bool>(handler_); }
    void operator()(Args... args) const { handler_(args...); }
    const std::string& MethodName() const { return methodName_; }

private:
    std::string methodName_;
    std::function<void(Args...)> handler_;
};

// The plain event: only the object that raised it.
using TNotifyEvent = TEvent<TPersistent* /*Sender*/>;
