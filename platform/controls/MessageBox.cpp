/*
 * Offers a request to the scoped handler first, then to the window system's; with neither, prints
 * it and gives the default answer.
 */
#include "MessageBox.h"

#include "SystemPaths.h"

#include <cstdio>

namespace {

TMsgBoxHandler installedHandler;
TMsgBoxHandler windowSystemHandler;

} // namespace

TMsgBoxResult ShowMessageBox(const TMsgBoxRequest& request) {
    if (installedHandler)
        return installedHandler(request);
    if (windowSystemHandler)
        return windowSystemHandler(request);
    std::fprintf(stderr, "%s: %s\n", DisplayText(request.Caption).c_str(),
                 DisplayText(request.Text).c_str());
    return DefaultAnswer(request);
}

TMsgBoxResult DefaultAnswer(const TMsgBoxRequest& request) {
    return request.Buttons == TMsgBoxButtons::YesNo ? TMsgBoxResult::No : TMsgBoxResult::Ok;
}

void SetMessageBoxHandler(TMsgBoxHandler handler) {
    // An empty handler brings back the standard error output.
    windowSystemHandler = std::move(handler);
}

ScopedMessageBoxHandler::ScopedMessageBoxHandler(TMsgBoxHandler handler)
    : previous_(std::move(installedHandler)) {
    installedHandler = std::move(handler);
}

ScopedMessageBoxHandler::~ScopedMessageBoxHandler() {
    // Nested scopes must end in reverse order, as each puts back what it found; an empty
    // `previous_` uncovers the window system's handler.
    installedHandler = std::move(previous_);
}
