#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace table {

// A failure raised by the table layer: a refused value, an operation in the wrong state.
// The message is UTF-8 and is what the user sees in the error box.
class DataError : public std::runtime_error {
public:
    explicit DataError(const std::string& message)
        : std::runtime_error(message)
        , message_(std::make_shared<const std::string>(message)) {}

    // The whole message. A refused text may hold a NUL byte, where what() ends.
    const std::string& message() const noexcept { return *message_; }

private:
    // Shared, so that copying the exception cannot fail.
    std::shared_ptr<const std::string> message_;
};

} // namespace table
