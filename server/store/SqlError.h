#pragma once
#include <stdexcept>
#include <string>

// A failed statement. Retryable when the database gave up on the transaction for a conflict with
// another one (a deadlock or a serialisation failure): running it again may succeed.
class SqlError : public std::runtime_error {
public:
    SqlError(const std::string& message, bool retryable)
        : std::runtime_error(message), retryable_(retryable) {}
    bool retryable() const { return retryable_; }

private:
    bool retryable_;
};
