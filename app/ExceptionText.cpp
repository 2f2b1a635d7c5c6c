/*
 * Rethrows a stored exception to sort it by type.
 */
#include "ExceptionText.h"

namespace tess {

std::string ExceptionText(std::exception_ptr error) {
    try {
        // error must not be null: rethrowing null is undefined.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception of unknown kind";
    }
}

} // namespace tess
