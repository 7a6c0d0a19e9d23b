/*
 * Before the first paint, work collects in a list; painted() empties it through a zero timer, and
 * later work gets a zero timer of its own.
 */
#include "FirstFrame.h"

#include <QPointer>
#include <QTimer>
#include <utility>
#include <vector>

namespace {

struct Waiting {
    QPointer<QObject> context;
    std::function<void()> work;
};

bool framePainted = false;
std::vector<Waiting> waiting;

} // namespace

void FirstFrame::after(QObject* context, std::function<void()> work) {
    if (framePainted)
        QTimer::singleShot(0, context, std::move(work));
    else
        waiting.push_back({context, std::move(work)});
}

bool FirstFrame::done() {
    return framePainted;
}

void FirstFrame::painted() {
    if (framePainted)
        return;
    framePainted = true;
    // Queued, so that it runs once this paint has been flushed to the screen.
    QTimer::singleShot(0, [] {
        // Each context is checked just before its work, so an entry whose object was destroyed by
        // earlier work is skipped.
        for (Waiting& entry : std::exchange(waiting, {}))
            if (entry.context)
                entry.work();
    });
}
