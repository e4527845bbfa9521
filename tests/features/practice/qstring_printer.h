#pragma once

#include <QString>
#include <ostream>

// Readable QString values in test output. Every test file of the program
// includes it, so all of them print QString the same way.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
