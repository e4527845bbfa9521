/*
 * Builds small PDFs byte by byte: the page contents and numbered objects first, then the
 * cross-reference table and trailer, whose numbers come from where the objects landed. One page is
 * handled as a list of one. Encryption goes through temporary files and the external qpdf program,
 * and a failing step gives empty bytes.
 */
#include "sample_pdf.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace tandiq::test {

QByteArray samplePdf(const QStringList& lines) {
    return samplePdfPages({lines});
}

QByteArray samplePdfPages(const QList<QStringList>& pages) {
    // Objects 1 and 2 are the catalog and the page tree, 3 the font; each page
    // then takes two: the page and its content stream.
    const qsizetype firstPage = 4;
    QByteArray kids;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // Page i is object 4 + 2i and its content stream the number after it. Two pages give 4 0 R
        // 6 0 R here, with streams 5 and 7, so the loop below must append page and stream in that
        // order.
        kids += (i > 0 ? " " : "") + QByteArray::number(firstPage + 2 * i) + " 0 R";
    }
    QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages.size()) + " >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    };
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // Text starts 72 points from the left and top of the 612 by 792 page, and the leading of
        // 16 is how far T* moves down.
        QByteArray content = "BT /F1 12 Tf 72 720 Td 16 TL\n";
        for (const QString& line : pages[i]) {
            QByteArray escaped = line.toLatin1();
            // Backslashes are doubled first; done last, this would also double those just put
            // before the brackets.
            escaped.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
            content += "(" + escaped + ") Tj T*\n";
        }
        content += "ET\n";
        objects.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " +
                       QByteArray::number(firstPage + 2 * i + 1) +
                       " 0 R /Resources << /Font << /F1 3 0 R >> >> >>");
        objects.append("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" +
                       content + "endstream");
    }
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, so it is the byte position of the object's number,
        // which the table has to give.
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The count is one more than the objects because entry 0 is the head of the free list.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets) {
        // An entry has to be 20 bytes long, its space and line feed included. The first object
        // follows the 9-byte header, so its offset is written 0000000009.
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    }
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

QByteArray encryptedWithQpdf(const QByteArray& pdf) {
    QTemporaryDir folder;
    QFile plain(folder.filePath("plain.pdf"));
    if (!plain.open(QIODevice::WriteOnly) || plain.write(pdf) != pdf.size()) {
        return {};
    }
    // Closing writes the buffered bytes out before qpdf opens the file by name.
    plain.close();
    QProcess qpdf;
    qpdf.start("qpdf", {"--encrypt", "user-secret", "owner-secret", "256", "--", plain.fileName(),
                        folder.filePath("locked.pdf")});
    // waitForFinished also answers false when the program could not be started, so a missing qpdf
    // ends here too.
    if (!qpdf.waitForFinished(30000) || qpdf.exitCode() != 0) {
        return {};
    }
    QFile locked(folder.filePath("locked.pdf"));
    return locked.open(QIODevice::ReadOnly) ? locked.readAll() : QByteArray();
}

}  // namespace tandiq::test
