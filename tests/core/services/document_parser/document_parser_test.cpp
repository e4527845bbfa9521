/*
 * Tests the PDF text service on documents built in memory, from well-formed pages to cut, altered
 * and encrypted ones, and the helper that takes the file name off a path. The service is given the
 * path of its reader module, and each read is run as a task to its end. What goes wrong while
 * reading has to arrive as a DocumentParseException, so that callers have one failure to handle.
 */
#include <gtest/gtest.h>

#include "core/error/exceptions.h"
#include "core/services/document_parser/document_file.h"
#include "core/services/document_parser/pagrix_document_parser_service.h"
#include "sample_pdf.h"
#include "support/run_task.h"

namespace tandiq {
namespace {

using test::runTask;

class DocumentParserTest : public ::testing::Test {
protected:
    QString textOf(const QByteArray& bytes) { return runTask(service.pdfText(bytes)); }

    // The message of the DocumentParseException that reading `bytes` fails with.
    QString failureOf(const QByteArray& bytes) {
        try {
            runTask(service.pdfText(bytes));
        } catch (const DocumentParseException& error) {
            return error.message();
        }
        // Reached only when the read succeeded; an exception of another type leaves this method
        // and fails the test by itself. The empty text returned here also fails the callers' own
        // checks.
        ADD_FAILURE() << "no DocumentParseException";
        return {};
    }

    PagrixDocumentParserService service{QStringLiteral(TANDIQ_PDF_TEXT_MODULE)};
};

TEST_F(DocumentParserTest, GivesOneLinePerTextLineWithSingleSpacesBetweenWords) {
    // Runs of spaces are drawn as given, so the reader has to fold them into one, and no line
    // break may follow the last line.
    const QByteArray pdf =
        test::samplePdf({"Ada Lovelace", "Senior   engineer  at   Velvane", "C++ Qt   SQLite"});
    EXPECT_EQ(textOf(pdf).toStdString(), "Ada Lovelace\nSenior engineer at Velvane\nC++ Qt SQLite");
}

TEST_F(DocumentParserTest, ADocumentWithoutTextGivesEmptyText) {
    // A readable page that draws no text is a success with an empty result, unlike input that is
    // no PDF.
    EXPECT_EQ(textOf(test::samplePdf({})), "");
}

TEST_F(DocumentParserTest, BytesThatAreNoReadablePdfFailWithTheParseError) {
    const QByteArray good = test::samplePdf({"Hello world"});
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // The header takes 9 bytes, so the cut at 40 falls inside the first object and the
    // cross-reference table and trailer are gone.
    const std::vector<Case> cases = {
        {"empty", QByteArray()},
        {"a plain text file", QByteArray("Just some notes, not a PDF at all.\n")},
        {"the header only", QByteArray("%PDF-1.4\n")},
        {"cut after its header", good.left(40)},
        {"garbage with a PDF header", QByteArray("%PDF-1.7\n") + QByteArray(500, '\x07')},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(failureOf(c.bytes).isEmpty()) << c.what;
    }
}

TEST_F(DocumentParserTest, AnEncryptedPdfFailsWithTheParseError) {
    const QByteArray locked = test::encryptedWithQpdf(test::samplePdf({"Confidential"}));
    // Stops here with a clear message when qpdf is absent or fails, since empty bytes would
    // otherwise show up as a misleading parse error below.
    ASSERT_FALSE(locked.isEmpty()) << "qpdf could not encrypt the sample";
    EXPECT_EQ(failureOf(locked), "The document is encrypted");
}

TEST_F(DocumentParserTest, DamagedCopiesNeverEndTheProcess) {
    const QByteArray good = test::samplePdf({"Line one", "Line two"});
    // Cuts fall at 0, 7, 14 and so on. Text and a parse error are both accepted; another exception
    // fails the test.
    for (qsizetype length = 0; length < good.size(); length += 7) {
        try {
            runTask(service.pdfText(good.left(length)));
        } catch (const DocumentParseException&) {
        }
    }
    for (qsizetype i = 0; i < good.size(); i += 3) {
        QByteArray changed = good;
        // XOR with a value other than zero never gives the same byte back, so the copy is sure to
        // differ: 0x25, a percent sign, becomes 0x7f.
        changed[i] = static_cast<char>(changed[i] ^ 0x5a);
        try {
            runTask(service.pdfText(changed));
        } catch (const DocumentParseException&) {
        }
    }
}

// The reader is a module loaded on first use: without it, reading fails with
// the parse error saying why, and the program goes on.
TEST(DocumentParserModuleTest, AMissingReaderModuleFailsWithTheParseError) {
    const QString missing = QStringLiteral(TANDIQ_PDF_TEXT_MODULE) + QStringLiteral(".missing");
    // Construction stands outside the try, because a missing module must not show before the first
    // read.
    PagrixDocumentParserService service{missing};
    try {
        runTask(service.pdfText(test::samplePdf({"Hello world"})));
        ADD_FAILURE() << "no DocumentParseException";
    } catch (const DocumentParseException& error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("The PDF reader cannot be loaded")))
            << error.message().toStdString();
    }
}

TEST(DocumentFileName, IsThePartAfterTheLastSeparatorOfEitherKind) {
    // The separators are mixed so that looking for one kind alone fails: after the last slash
    // here, docs\\cv.pdf would remain, and after the last backslash of the next path, odd/cv.pdf.
    EXPECT_EQ(documentFileName(QStringLiteral("C:\\Users\\ann/docs\\cv.pdf")),
              QStringLiteral("cv.pdf"));
    EXPECT_EQ(documentFileName(QStringLiteral("/home/ann\\odd/cv.pdf")), QStringLiteral("cv.pdf"));
    EXPECT_EQ(documentFileName(QStringLiteral("cv.pdf")), QStringLiteral("cv.pdf"));
}

}  // namespace
}  // namespace tandiq
