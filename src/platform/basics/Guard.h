#pragma once
// The one exception guard. Exceptions never cross Qt's event loop: every
// event handler of the program runs inside qx::guarded, and the
// application's notify (Application.h) is the last guard behind it.
//
// A NilObjectException (a handler reached for an object that is not there)
// is written to the debug log as "Quorvane X NilObjectException trapped" and
// the program runs on; the interrupted handler is abandoned. Any other
// exception is written to the log with qCritical and the program quits with
// exit code 1 once control is back in the event loop.

#include <QString>

#include <exception>
#include <string>
#include <utility>

namespace qx {

class NilObjectException : public std::exception {
public:
    explicit NilObjectException(std::string message = std::string());
    const char* what() const noexcept override;

private:
    std::string message_;
};

// The log line written for a trapped NilObjectException.
inline constexpr char kNilObjectTrappedText[] = "Quorvane X NilObjectException trapped";

// Deals with an exception that reached a guard, as described above.
void handleUnhandledException(std::exception_ptr exception) noexcept;

// Runs an event handler inside the guard.
template <class F>
void guarded(F&& handler) noexcept
{
    try {
        std::forward<F>(handler)();
    } catch (...) {
        handleUnhandledException(std::current_exception());
    }
}

// The text of the message box that reports a failure of a routine that
// catches its own exceptions: message + " in " + method + " (Which is part
// of " + module + ") other info: " + info, with no other spaces.
QString exceptionHandlerText(const QString& exception, const QString& method, const QString& module,
                             const QString& info);

}  // namespace qx
