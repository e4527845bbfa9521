// Writes the seed corpus of the PDF text reader's fuzz target: small PDFs of
// each kind the reader tells apart, made by the tests' own PDF writer:
//     write_pdf_seeds <folder>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <cstdio>

#include "sample_pdf.h"

namespace {

// Empty data counts as a failure and is tested before the open, so it neither creates a file nor
// empties an existing one. A short write fails too.
bool write(const QDir& folder, const QString& name, const QByteArray& pdf) {
    QFile file(folder.filePath(name));
    if (pdf.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: write_pdf_seeds <folder>\n", stderr);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // mkpath(".") makes the folder itself with any missing parents, and succeeds when it already
    // exists.
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    using tandiq::test::samplePdf;
    using tandiq::test::samplePdfPages;
    // Parentheses and the backslash (one in the text, doubled for C++) have special meaning in PDF
    // strings, so this seed covers their escapes.
    const QByteArray text = samplePdf(QStringList{"Ada Lovelace", "Senior engineer  (C++, Qt)",
                                                  "Led a team of 5 \\ shipped 3 releases"});
    // The empty middle page checks that text resumes after a page without any.
    const QList<QStringList> pages = {
        {"Experience", "2019-2024 Engineer"}, {}, {"Education", "BSc Mathematics"}};
    // The chain stops at the first failure, so later seeds are then neither made nor written.
    const bool written = write(folder, "text.pdf", text) &&
                         write(folder, "pages.pdf", samplePdfPages(pages)) &&
                         write(folder, "no_text.pdf", samplePdfPages({QStringList()})) &&
                         write(folder, "encrypted.pdf", tandiq::test::encryptedWithQpdf(text));
    return written ? 0 : 1;
}
