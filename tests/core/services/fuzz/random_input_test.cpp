// The PDF text reader and the secret-file reader fed random bytes and random
// mutations of valid inputs: the PDF reader answers text or a
// DocumentParseException and nothing else, and the process never ends; the
// secret-file reader opens nothing but an untouched sealed file. The seed is
// fixed so that a failure repeats.
#include <gtest/gtest.h>

#include <random>

#include "../document_parser/sample_pdf.h"
#include "core/error/exceptions.h"
#include "core/services/document_parser/pdf_text.h"
#include "core/services/secret_store/linux/aead_box.h"

namespace tandiq {
namespace {

constexpr std::uint64_t kSeed = 0x7a6e6469'71000013;

// Makes up to eight random changes: overwrite a byte, cut off the rest, insert a byte, or remove
// up to 16. An overwrite can pick the value already there, so the result may equal the input.
QByteArray mutated(QByteArray bytes, std::mt19937_64& random) {
    std::uniform_int_distribution<int> kind(0, 3);
    std::uniform_int_distribution<int> byte(0, 255);
    const int changes = 1 + static_cast<int>(random() % 8);
    // A cut at position 0 leaves nothing, and the modulo below would then divide by zero, so the
    // loop ends on empty bytes.
    for (int i = 0; i < changes && !bytes.isEmpty(); ++i) {
        const auto at = static_cast<qsizetype>(random() % static_cast<std::uint64_t>(bytes.size()));
        switch (kind(random)) {
            case 0:
                bytes[at] = static_cast<char>(byte(random));
                break;
            case 1:
                bytes.truncate(at);
                break;
            case 2:
                bytes.insert(at, static_cast<char>(byte(random)));
                break;
            default:
                // remove stops at the end of the array, so the count may run past it.
                bytes.remove(at, 1 + static_cast<qsizetype>(random() % 16));
                break;
        }
    }
    return bytes;
}

// The length stays below maxLength, so 2000 gives 0 to 1999 bytes. maxLength must be above zero
// because of the modulo.
QByteArray randomBytes(std::mt19937_64& random, qsizetype maxLength) {
    QByteArray bytes(static_cast<qsizetype>(random() % static_cast<std::uint64_t>(maxLength)),
                     Qt::Uninitialized);
    for (char& c : bytes) {
        // The array starts uninitialized, so this loop has to fill it; the cast keeps the low 8
        // bits of a draw.
        c = static_cast<char>(random());
    }
    return bytes;
}

// Text and the parse error both count as a good outcome and are dropped; an exception of another
// type leaves this function and fails the test.
void readPdf(const QByteArray& bytes) {
    try {
        (void)extractPdfText(bytes);
    } catch (const DocumentParseException&) {
    }
}

TEST(PdfRandomInputTest, DamagedPdfsGiveTextOrTheParseErrorAndNeverEndTheProcess) {
    std::mt19937_64 random(kSeed);
    const QByteArray sample =
        test::samplePdf({"Ada Lovelace", "Senior engineer", "C++ Qt (SQLite) \\ tools"});
    for (int round = 0; round < 1500; ++round) {
        ASSERT_NO_FATAL_FAILURE(readPdf(mutated(sample, random))) << "round " << round;
    }
    // The intact header makes the input begin like a PDF although what follows is random.
    for (int round = 0; round < 300; ++round) {
        ASSERT_NO_FATAL_FAILURE(readPdf("%PDF-1.4\n" + randomBytes(random, 2000)));
    }
}

TEST(SecretFileRandomInputTest, OnlyAnUntouchedSealedFileOpens) {
    std::mt19937_64 random(kSeed);
    // Sealing and opening use the same key and name, so a refusal comes from the bytes of the file
    // alone.
    const QByteArray key(32, '\x11');
    const QByteArray name("sb-127-auth-token");
    const QByteArray sealed = aead_box::seal(key, name, QByteArray("{\"access_token\":\"t\"}"));
    for (int round = 0; round < 5000; ++round) {
        const QByteArray file = mutated(sealed, random);
        // Changes can cancel out or rewrite the same byte, which leaves a valid file, so only
        // files that differ are expected to be refused.
        if (file != sealed) {
            EXPECT_EQ(aead_box::open(key, name, file), std::nullopt) << "round " << round;
        }
        // Random files of 0 to 199 bytes, the empty one included, must be refused as well.
        EXPECT_EQ(aead_box::open(key, name, randomBytes(random, 200)), std::nullopt);
    }
}

}  // namespace
}  // namespace tandiq
