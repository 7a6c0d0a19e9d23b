/*
 * Passes a std::exception on to Application's handler; without an Application it is dropped.
 */
#include "EventEntry.h"

#include "Application.h"

#include <exception>

void EnterFromEventLoop(const std::function<void()>& code) {
    try {
        code();
    } catch (const std::exception& error) {
        if (Application)
            Application->HandleException(error);
    }
}
