// libFuzzer entry for the secret-file reader: any file content opens as none
// (or, for what was sealed with the key and name, as the sealed bytes), never
// anything else.
#include <cstdint>
#include <cstdlib>

#include "core/services/secret_store/linux/aead_box.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QByteArray key(32, '\x11');
    const QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (tandiq::aead_box::open(key, QByteArray("sb-127-auth-token"), file)) {
        std::abort();  // nothing random forges the tag
    }
    return 0;
}
