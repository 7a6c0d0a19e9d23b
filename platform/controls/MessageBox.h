// Message boxes: the platform call through which the system asks and warns.
// The window system installs the handler that shows a real, application-modal
// box; tests install their own to watch what is asked and to answer.
#pragma once

#include <functional>
#include <string>

enum class TMsgBoxIcon { Question, Error, Warning, Information };
enum class TMsgBoxButtons {
    Ok,
    YesNo, // No is the default button
};
enum class TMsgBoxResult { Ok, Yes, No };

struct TMsgBoxRequest {
    std::string Text;    // code page 932
    std::string Caption; // code page 932
    TMsgBoxIcon Icon;
    TMsgBoxButtons Buttons;
};

using TMsgBoxHandler = std::function<TMsgBoxResult(const TMsgBoxRequest&)>;

// Shows the box and returns the answer: Yes or No for YesNo (No also when the
// box is closed otherwise), Ok for Ok. Without an installed handler, as in a
// program without windows, the text goes to standard error and the answer is
// the default button's.
TMsgBoxResult ShowMessageBox(const TMsgBoxRequest& request);

// The default button's answer: No for YesNo, Ok for Ok; what a box nobody is
// there to answer gives.
TMsgBoxResult DefaultAnswer(const TMsgBoxRequest& request);

// Installs the window system's box, used whenever no scoped handler is.
void SetMessageBoxHandler(TMsgBoxHandler handler);

// Installs `handler` for ShowMessageBox while it lives, then restores the one
// before it.
class ScopedMessageBoxHandler {
public:
    explicit ScopedMessageBoxHandler(TMsgBoxHandler handler);
    ~ScopedMessageBoxHandler();
    ScopedMessageBoxHandler(const ScopedMessageBoxHandler&) = delete;
    ScopedMessageBoxHandler& operator=(const ScopedMessageBoxHandler&) = delete;

private:
    TMsgBoxHandler previous_;
};
