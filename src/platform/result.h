#pragma once

#include <QString>

#include <utility>
#include <variant>

namespace pdv {

// What went wrong, in words a person can read. `code` carries a driver or
// device number when there is one; `kind` lets callers react to a few
// failures they expect (a missing column, a missing file).
struct Error;
namespace detail {
// A device's failure leaves a diagnostic line (platform/logging.h).
void logError(const Error &error);
} // namespace detail

struct Error {
    enum class Kind { Other, UndefinedColumn, UndefinedTable, NotFound, Refused, Device, Timeout, Conflict };

    QString message;
    Kind kind = Kind::Other;
    int code = 0;

    static Error of(QString message, Kind kind = Kind::Other, int code = 0)
    {
        Error e{std::move(message), kind, code};
        detail::logError(e);
        return e;
    }
};

// Expected failures travel as values: a Result holds either a T or an Error.
// No exception crosses a service boundary.
template <typename T> class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::move(value)) {}
    Result(Error error) : m_state(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return ok(); }

    const T &value() const & { return std::get<T>(m_state); }
    T &value() & { return std::get<T>(m_state); }
    T &&value() && { return std::get<T>(std::move(m_state)); }
    const T &operator*() const & { return value(); }
    T &operator*() & { return value(); }
    const T *operator->() const { return &value(); }
    T *operator->() { return &value(); }

    T valueOr(T fallback) const { return ok() ? value() : std::move(fallback); }

    const Error &error() const { return std::get<Error>(m_state); }
    QString message() const { return ok() ? QString() : error().message; }

private:
    std::variant<T, Error> m_state;
};

template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : m_error(std::move(error)), m_failed(true) {}

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const Error &error() const { return m_error; }
    QString message() const { return m_error.message; }

private:
    Error m_error;
    bool m_failed = false;
};

using Status = Result<void>;

inline Status success()
{
    return {};
}

} // namespace pdv
