/*
 * Checks that sealed bytes open only with the same key and name and only when unaltered. open
 * answers none for whatever it cannot accept, while seal throws when the key has the wrong length.
 */
#include <gtest/gtest.h>

#include "core/services/secret_store/linux/aead_box.h"

namespace tandiq {
namespace {

const QByteArray kKey(32, '\x5a');
const QByteArray kName("sb-127-auth-token");

TEST(AeadBoxTest, OpensWhatItSealedWithAFreshNonceEachTime) {
    const QByteArray plain("a session ✓");
    const QByteArray first = aead_box::seal(kKey, kName, plain);
    const QByteArray second = aead_box::seal(kKey, kName, plain);
    // Equal input must give different bytes, as nonce reuse under one key breaks this kind of
    // encryption.
    EXPECT_NE(first, second);
    EXPECT_FALSE(first.contains(plain));
    EXPECT_EQ(aead_box::open(kKey, kName, first), std::optional<QByteArray>(plain));
    EXPECT_EQ(aead_box::open(kKey, kName, second), std::optional<QByteArray>(plain));
    // An empty secret opens as an empty value, which must stay distinct from none.
    EXPECT_EQ(aead_box::open(kKey, kName, aead_box::seal(kKey, kName, QByteArray())),
              std::optional<QByteArray>(QByteArray()));
}

TEST(AeadBoxTest, EveryFlippedByteAndEveryTruncationOpensAsNone) {
    const QByteArray sealed = aead_box::seal(kKey, kName, QByteArray("secret value"));
    for (qsizetype i = 0; i < sealed.size(); ++i) {
        // The lowest and the highest bit are flipped at each position, so every part of the box is
        // covered without knowing its layout.
        for (const char bit : {'\x01', '\x80'}) {
            QByteArray changed = sealed;
            changed[i] = static_cast<char>(changed[i] ^ bit);
            EXPECT_EQ(aead_box::open(kKey, kName, changed), std::nullopt) << "byte " << i;
        }
    }
    for (qsizetype length = 0; length < sealed.size(); ++length) {
        EXPECT_EQ(aead_box::open(kKey, kName, sealed.left(length)), std::nullopt)
            << "length " << length;
    }
    EXPECT_EQ(aead_box::open(kKey, kName, sealed + '\0'), std::nullopt);
}

TEST(AeadBoxTest, AnotherKeyOrAnotherNameDoesNotOpenIt) {
    const QByteArray sealed = aead_box::seal(kKey, kName, QByteArray("v"));
    // Differs from kKey by a single bit in each byte.
    EXPECT_EQ(aead_box::open(QByteArray(32, '\x5b'), kName, sealed), std::nullopt);
    EXPECT_EQ(aead_box::open(kKey, QByteArray("voiceprint.x"), sealed), std::nullopt);
    // A key one byte short gives none on opening, but a short key throws on sealing below.
    EXPECT_EQ(aead_box::open(QByteArray(31, '\x5a'), kName, sealed), std::nullopt);
    EXPECT_THROW(aead_box::seal(QByteArray(16, 'k'), kName, QByteArray("v")), std::runtime_error);
}

}  // namespace
}  // namespace tandiq
