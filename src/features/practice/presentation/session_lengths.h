#pragma once

#include <QList>
#include <algorithm>
#include <array>

namespace tandiq {

// The session lengths a candidate can choose, in minutes, in the order shown.
inline constexpr std::array<int, 4> kSessionLengths{15, 30, 45, 60};

// The lengths as QML reads them.
inline QList<int> sessionLengthList() {
    return QList<int>(kSessionLengths.begin(), kSessionLengths.end());
}

inline bool isSessionLength(int minutes) {
    return std::find(kSessionLengths.begin(), kSessionLengths.end(), minutes) !=
           kSessionLengths.end();
}

}  // namespace tandiq
