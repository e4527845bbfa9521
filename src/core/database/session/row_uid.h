#pragma once

#include <QString>

namespace tandiq {

// A new row's cross-device identity, as the table layer gives it: 32
// lowercase hexadecimal digits, the first 12 the time of creation in
// milliseconds, the other 20 random (80 bits, so two rows of one millisecond
// never meet in practice). Rows written together sit together in the uid
// index and in the outbox, so writing, queueing and removing a run of them
// touches a few pages instead of one random page per row.
QString newRowUid();

}  // namespace tandiq
