/*
 * Gives the process a console for its output: the parent's is tried first, and a new one is
 * allocated, with the C streams reopened on it, only under a debugger.
 */
#include "runner/windows/console.h"

#include <windows.h>

#include <io.h>

#include <cstdio>
#include <iostream>

namespace tandiq::runner {

void OpenOwnConsole() {
    if (!AllocConsole()) {
        return;
    }
    FILE* unused = nullptr;
    if (freopen_s(&unused, "CONOUT$", "w", stdout) != 0) {
        _dup2(_fileno(stdout), 1);
    }
    if (freopen_s(&unused, "CONOUT$", "w", stderr) != 0) {
        _dup2(_fileno(stdout), 2);
    }
    std::ios::sync_with_stdio();
}

void AttachConsoleForOutput() {
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent()) {
        OpenOwnConsole();
    }
}

}  // namespace tandiq::runner
