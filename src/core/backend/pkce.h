#pragma once

#include <QString>

namespace tandiq {

// Proof key for code exchange (RFC 7636): a random verifier of 64 URL-safe
// characters from the system's random source, and its S256 challenge.
QString generateCodeVerifier();
QString codeChallengeS256(const QString& verifier);

}  // namespace tandiq
