#pragma once

namespace tandiq::runner {

// Started from a console window, the program writes to that console; started
// under a debugger without one, it opens its own; otherwise it has none. Every
// failure leaves the program running without a console.
void AttachConsoleForOutput();

// A new console with the standard output and error bound to it.
void OpenOwnConsole();

}  // namespace tandiq::runner
