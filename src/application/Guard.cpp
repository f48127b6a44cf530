#include "Guard.h"

#include "ErrorBox.h"

#include <exception>
#include <new>

namespace application {

void reportCurrentException() noexcept {
    try {
        try {
            throw;
        } catch (const std::bad_alloc&) {
            ErrorBox::show(QStringLiteral("Out of memory"));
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
