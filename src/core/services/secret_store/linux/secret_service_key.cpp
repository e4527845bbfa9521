/*
 * Fetches the secret store's key through libsecret, and creates and stores one when no usable key
 * is found. The key travels as Base64 text in a password item found by a single attribute. The
 * library's functions are resolved at run time into a small table, and one mutex covers loading,
 * lookup and creation: the public functions take it, then call a helper that expects it to be
 * held.
 */
#include "core/services/secret_store/linux/secret_service_key.h"

#include <mutex>
#include <stdexcept>
#include <string>

#include <libsecret/secret.h>
#include <sodium.h>
#include <QLibrary>

#include "core/services/secret_store/linux/aead_box.h"

namespace tandiq::secret_service_key {
namespace {

// Lookup and store must pass the same attribute and value. Changing either would hide the keys
// already stored, and with them every secret sealed under those keys.
constexpr char kAttribute[] = "purpose";
constexpr char kPurpose[] = "secret-store-key";
constexpr char kLabel[] = "Tandiq secret store key";

const SecretSchema* schema() {
    // The entry with the null name ends the attribute list. The instance is static, so the pointer
    // handed to libsecret stays valid.
    static const SecretSchema instance = {
        "app.tandiq.SecretStoreKey",
        SECRET_SCHEMA_NONE,
        {{kAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr};
    return &instance;
}

// The three functions of libsecret used here. The library is loaded when the
// key is first needed, not with the program: it brings GIO and a dozen more
// libraries that the start-up has no use for.
struct LibSecret {
    using Lookup = gchar* (*)(const SecretSchema*, GCancellable*, GError**, ...);
    using Store = gboolean (*)(const SecretSchema*, const gchar*, const gchar*, const gchar*,
                               GCancellable*, GError**, ...);
    using Free = void (*)(gchar*);
    Lookup lookup = nullptr;
    Store store = nullptr;
    Free free = nullptr;
};

// Called under the key's mutex; a failed load is tried again by the next call.
const LibSecret& libSecret() {
    static const LibSecret loaded = [] {
        // Name and major version make Qt look for libsecret-1.so.0, the name the runtime library
        // is installed under.
        QLibrary library(QStringLiteral("secret-1"), 0);
        // An exception that leaves this initialiser leaves the static unset, which is what allows
        // another attempt later.
        if (!library.load()) {
            throw std::runtime_error(
                "The Secret Service library cannot be loaded, so secrets are not saved: " +
                library.errorString().toStdString());
        }
        // The pointers outlive the local QLibrary, because its destructor does not unload the
        // library.
        const LibSecret functions{
            reinterpret_cast<LibSecret::Lookup>(library.resolve("secret_password_lookup_sync")),
            reinterpret_cast<LibSecret::Store>(library.resolve("secret_password_store_sync")),
            reinterpret_cast<LibSecret::Free>(library.resolve("secret_password_free")),
        };
        if (!functions.lookup || !functions.store || !functions.free) {
            throw std::runtime_error(
                "The Secret Service library lacks a function, so secrets are not saved");
        }
        return functions;
    }();
    return loaded;
}

// One caller at a time, so two first writes cannot store two different keys.
std::mutex& keyMutex() {
    static std::mutex instance;
    return instance;
}

// Takes over the error and frees it once its text is copied. Null is accepted, for a store call
// that returns false without giving an error.
[[noreturn]] void fail(GError* error) {
    std::string message = "The desktop's Secret Service is not reachable, so secrets are not saved";
    if (error != nullptr) {
        message += std::string(": ") + error->message;
        g_error_free(error);
    }
    throw std::runtime_error(message);
}

// The caller must hold the key's mutex. A null result without an error means there is no such
// item; an error throws, so the two cases stay apart.
std::optional<QByteArray> lookupLocked() {
    const LibSecret& secret = libSecret();
    GError* error = nullptr;
    // The last nullptr ends the attribute list of this variadic call.
    gchar* stored = secret.lookup(schema(), nullptr, &error, kAttribute, kPurpose, nullptr);
    if (error != nullptr) {
        fail(error);
    }
    if (stored == nullptr) {
        return std::nullopt;
    }
    QByteArray key = QByteArray::fromBase64(QByteArray(stored));
    secret.free(stored);
    // A 32-byte key is 44 characters of Base64. An item that decodes to any other length counts as
    // no key, so lookupOrCreate will store a new one.
    if (key.size() != static_cast<qsizetype>(aead_box::kKeySize)) {
        return std::nullopt;
    }
    return key;
}

}  // namespace

std::optional<QByteArray> lookup() {
    const std::lock_guard lock(keyMutex());
    return lookupLocked();
}

QByteArray lookupOrCreate() {
    const std::lock_guard lock(keyMutex());
    // An unreachable service throws out of this lookup, so a new key is not made merely because
    // the old one could not be read.
    if (std::optional<QByteArray> existing = lookupLocked()) {
        return *existing;
    }
    if (sodium_init() < 0) {
        throw std::runtime_error("The cryptography library could not start");
    }
    QByteArray key(static_cast<qsizetype>(aead_box::kKeySize), Qt::Uninitialized);
    randombytes_buf(key.data(), aead_box::kKeySize);
    QByteArray encoded = key.toBase64();
    GError* error = nullptr;
    const gboolean stored =
        libSecret().store(schema(), SECRET_COLLECTION_DEFAULT, kLabel, encoded.constData(), nullptr,
                          &error, kAttribute, kPurpose, nullptr);
    // Wiped before the result is checked, so the Base64 copy is cleared on failure too.
    sodium_memzero(encoded.data(), static_cast<std::size_t>(encoded.size()));
    if (error != nullptr || !stored) {
        fail(error);
    }
    return key;
}

}  // namespace tandiq::secret_service_key
