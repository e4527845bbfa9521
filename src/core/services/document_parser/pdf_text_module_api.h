#pragma once

#include <QByteArray>
#include <QString>

// The one function of the PDF text module (tandiq_pdf_text in data/ beside
// the application library), built with the same compiler and Qt as the
// application: reads the text of the PDF in `bytes` into `result` and returns
// true, or returns false with the failure's message in `result`.
extern "C" {
using TandiqPdfTextFunction = bool (*)(const QByteArray* bytes, QString* result);
}

inline constexpr const char* kPdfTextEntryName = "TandiqPdfText";
