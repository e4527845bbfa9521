#pragma once

#include <QByteArray>
#include <QStringList>

namespace tandiq::test {

// A one-page PDF that shows `lines` top to bottom in the standard Helvetica
// font, each line's text drawn as given (runs of spaces included). Written
// out here with its cross-reference table, as a PDF writer would.
QByteArray samplePdf(const QStringList& lines);
// The same with one page per entry of `pages`; a page without lines has no text.
QByteArray samplePdfPages(const QList<QStringList>& pages);

// `pdf` encrypted with a user password by qpdf; empty when qpdf failed.
QByteArray encryptedWithQpdf(const QByteArray& pdf);

}  // namespace tandiq::test
