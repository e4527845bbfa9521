// libFuzzer entry for the PDF text reader: any bytes give text or a
// DocumentParseException, never another exception and never an end of the process.
#include <cstdint>
#include <cstdlib>

#include "core/error/exceptions.h"
#include "core/services/document_parser/pdf_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        (void)tandiq::extractPdfText(bytes);
    } catch (const tandiq::DocumentParseException&) {
    } catch (...) {
        std::abort();
    }
    return 0;
}
