#include "Guard.h"

#include "ErrorBox.h"
#include "table/DataError.h"

#include <exception>
#include <new>
#include <string>

namespace application {

void reportCurrentException() noexcept {
    try {
        try {
            throw;
        } catch (const std::bad_alloc&) {
            ErrorBox::show(QStringLiteral("Out of memory"));
        } catch (const table::DataError& e) {
            // By its length: the message may quote a text with a NUL byte in it.
            const std::string& message = e.message();
            ErrorBox::show(
                QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
        } catch (const std::exception& e) {
            ErrorBox::show(QString::fromUtf8(e.what()));
        } catch (...) {
            ErrorBox::show(QStringLiteral("Unknown error"));
        }
    } catch (...) {
        // Showing the box failed as well; there is nothing left to tell the user with.
    }
}

} // namespace application
