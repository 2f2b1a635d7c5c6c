#pragma once
#include <exception>
#include <string>

namespace tess {

// What a caught exception says, for one line of a message: its what() when it is a
// std::exception, a plain description otherwise.
std::string ExceptionText(std::exception_ptr error);

} // namespace tess
