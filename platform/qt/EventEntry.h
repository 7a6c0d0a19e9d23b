// Where Qt calls into the system's code. Every such call goes through
// EnterFromEventLoop, which catches what the code raises and hands it to the
// application's general error handler; nothing crosses Qt's event loop.
#pragma once

#include <functional>

void EnterFromEventLoop(const std::function<void()>& code);
