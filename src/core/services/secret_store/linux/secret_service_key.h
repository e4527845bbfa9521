#pragma once

#include <optional>

#include <QByteArray>

namespace tandiq::secret_service_key {

// The secret store's 256-bit key, kept as an item of the desktop's Secret
// Service (the default collection). These calls block on D-Bus: run them off
// the event loop. Each throws std::runtime_error with a clear message when the
// Secret Service cannot be reached or refuses.

// The stored key; none when there is none (or the item does not hold a key).
std::optional<QByteArray> lookup();

// The stored key, or a new random one stored first.
QByteArray lookupOrCreate();

}  // namespace tandiq::secret_service_key
