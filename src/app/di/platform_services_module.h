#pragma once

namespace tandiq {

// The builders of the services whose implementation depends on the platform
// (secret cipher, listening guard, hotkeys, answer window). The application
// passes the real ones; the whole-graph test passes fakes. Each member is a
// ServiceLocator::Builder of the service's interface, added together with
// the service it builds.
struct PlatformServicesModule {};

}  // namespace tandiq
