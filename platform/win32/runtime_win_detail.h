// Helpers of the Windows run-time layer that are exposed only for tests.
#pragma once

#include <string>

namespace corvane::win::detail {

// Turns "desc|pat|desc|pat" into the file dialogs' form: every part ended by
// a NUL and the whole by a second NUL. An empty filter gives an empty text
// (the dialog then shows no filter).
std::string FilterToWin32(const std::string& filter);

}  // namespace corvane::win::detail
