#pragma once

#include <QString>

namespace tandiq {

// The company entry of the application's version information; together with the
// product entry it names the application-support folder.
inline constexpr char kCompanyEntry[] = "Tandiq";
inline constexpr char kProductEntry[] = "velvane";

// The per-user application-support folder that holds the databases, secrets and
// recordings: the user's roaming application-data folder, then the company
// entry, then the product entry (on Windows %APPDATA%\Tandiq\velvane, on Linux
// ~/.local/share/Tandiq/velvane).
QString standardApplicationSupportFolder();

}  // namespace tandiq
