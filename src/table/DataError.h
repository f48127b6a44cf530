#pragma once

#include <stdexcept>
#include <string>

namespace table {

// A failure raised by the table layer: a refused value, an operation in the wrong state.
// The message is UTF-8 and is what the user sees in the error box.
class DataError : public std::runtime_error {
public:
    explicit DataError(const std::string& message)
        : std::runtime_error(message) {}
};

} // namespace table
