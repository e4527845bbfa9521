// The streamed-reply reader against arbitrary bytes: fed in one piece or in
// pieces of any size, it must give the same pieces, end and error, and never
// crash or throw.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "support/sse_reads.h"

using tandiq::test::readSseInSteps;
using tandiq::test::SseRead;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const qsizetype step = 1 + data[0] % 16;
    const QByteArray body(reinterpret_cast<const char*>(data) + 1,
                          static_cast<qsizetype>(size - 1));
    const SseRead whole = readSseInSteps(body, body.size() + 1);
    const SseRead pieces = readSseInSteps(body, step);
    if (!(whole == pieces)) {
        std::abort();
    }
    for (const QString& piece : whole.pieces) {
        if (piece.contains(u'\n') || piece.contains(u'\r') || piece.isEmpty()) {
            std::abort();
        }
    }
    return 0;
}
