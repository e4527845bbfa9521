#pragma once

#include <QString>

namespace tandiq {

// The folder holding the running program, with '/' separators. Works before
// the QCoreApplication exists, which the start-up sequence needs.
QString executableDir();

}  // namespace tandiq
