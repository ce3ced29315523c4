#include "Guard.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QtGlobal>

#include <cstdlib>

namespace qx {

NilObjectException::NilObjectException(std::string message) : message_(std::move(message)) {}

const char* NilObjectException::what() const noexcept
{
    return message_.c_str();
}

void handleUnhandledException(std::exception_ptr exception) noexcept
{
    try {
        std::rethrow_exception(exception);
    } catch (const NilObjectException&) {
        qWarning("%s", kNilObjectTrappedText);
        return;
    } catch (const std::exception& e) {
        qCritical("Quorvane X unhandled exception: %s", e.what());
    } catch (...) {
        qCritical("Quorvane X unhandled exception of unknown type");
    }
    // Anything but a NilObjectException ends the program: the state it left
    // behind cannot be trusted. The quit waits for the event loop, so it
    // works from start-up too, and windows still close normally.
    if (QCoreApplication::instance() != nullptr) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { QCoreApplication::exit(EXIT_FAILURE); }, Qt::QueuedConnection);
    } else {
        std::abort();
    }
}

QString exceptionHandlerText(const QString& exception, const QString& method, const QString& module,
                             const QString& info)
{
    return exception + QStringLiteral(" in ") + method + QStringLiteral(" (Which is part of ") + module
           + QStringLiteral(") other info: ") + info;
}

}  // namespace qx
