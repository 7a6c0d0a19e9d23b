#include "FirstFrame.h"

#include "WindowSystem.h"

#include <utility>
#include <vector>

namespace {

struct Waiting {
    std::weak_ptr<void> token;
    std::function<void()> work;
};

bool framePainted = false;
std::vector<Waiting> waiting;

void runWaiting() {
    // The queue is emptied first, so work that calls After adds to a new list, not the one being
    // walked.
    for (Waiting& entry : std::exchange(waiting, {}))
        if (!entry.token.expired())
            entry.work();
}

} // namespace

std::shared_ptr<void> FirstFrame::After(std::function<void()> work) {
    auto token = std::make_shared<int>(0);
    waiting.push_back({token, std::move(work)});
    // Several calls may post several runs; the first takes all entries and the rest find none.
    if (framePainted)
        WindowSystem::Current().Post(runWaiting);
    return token;
}

bool FirstFrame::Done() {
    return framePainted;
}

void FirstFrame::Painted() {
    if (framePainted)
        return;
    framePainted = true;
    // Queued, so that it runs once this paint has been flushed to the screen.
    WindowSystem::Current().Post(runWaiting);
}

void FirstFrame::Wait() {
    WindowSystem::Current().WaitFor(Done, 1000);
}

void FirstFrame::StartAnew() {
    framePainted = false;
}
