#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "dpapi.h"

namespace tandiq {
namespace {

Dpapi::Bytes bytesOf(const std::string& text) {
    return Dpapi::Bytes(text.begin(), text.end());
}

TEST(DpapiTest, RoundTripsForTheCurrentUserWithoutTheClearText) {
    for (const std::string& text :
         {std::string("{\"access_token\":\"tok\"}"), std::string(), std::string(5000, 'x')}) {
        const Dpapi::Bytes sealed = Dpapi::protect(bytesOf(text));
        EXPECT_NE(sealed, bytesOf(text));
        if (!text.empty()) {
            EXPECT_EQ(std::search(sealed.begin(), sealed.end(), text.begin(), text.end()),
                      sealed.end());
        }
        EXPECT_EQ(Dpapi::unprotect(sealed), bytesOf(text)) << text.size();
    }
}

// A blob that does not open is a runtime failure, never a programming
// error: the secret store reads a std::runtime_error as an unreadable secret
// and reports anything else as an escaped fault.
TEST(DpapiTest, ADamagedOrForeignBlobFailsToDecryptAsARuntimeError) {
    const Dpapi::Bytes sealed = Dpapi::protect(bytesOf("voiceprint"));
    for (std::size_t i = 0; i < sealed.size(); i += 7) {
        Dpapi::Bytes changed = sealed;
        changed[i] ^= 0x5a;
        try {
            const Dpapi::Bytes opened = Dpapi::unprotect(changed);
            // A change in a part the blob does not check must not change the secret.
            EXPECT_EQ(opened, bytesOf("voiceprint")) << "byte " << i;
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "DPAPI decrypt failed");
        }
    }
    Dpapi::Bytes cut(sealed.begin(), sealed.begin() + static_cast<long>(sealed.size() / 2));
    EXPECT_THROW(Dpapi::unprotect(cut), std::runtime_error);
    EXPECT_THROW(Dpapi::unprotect(bytesOf("not a protected blob at all")), std::runtime_error);
    EXPECT_THROW(Dpapi::unprotect({}), std::runtime_error);
}

}  // namespace
}  // namespace tandiq
