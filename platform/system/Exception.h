// The platform's errors. Every failure of the system is an exception derived
// from Exception; its message is a byte string in code page 932, shown as it
// stands by the application's general error handler.
#pragma once

#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}

    const std::string& Message() const { return message_; }
    // The message's bytes, code page 932.
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// A file that exists but cannot be opened for reading, or a text file that is
// missing: "ﾌｧｲﾙ <full path> は開けません".
class EFOpenError : public Exception {
public:
    explicit EFOpenError(const std::string& fileName);
};

// A file that cannot be created or written: "ﾌｧｲﾙ <path> を作成できません".
class EFCreateError : public Exception {
public:
    explicit EFCreateError(const std::string& fileName);
};

// A format string that does not fit its arguments.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};
