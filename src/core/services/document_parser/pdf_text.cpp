#include "core/services/document_parser/pdf_text.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>
#include <QStringList>

#include "core/error/exceptions.h"

namespace tandiq {
namespace {

QString fromPoppler(const poppler::ustring& text) {
    const poppler::byte_array utf8 = text.to_utf8();
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Keeps poppler's own diagnostics out of the program's output.
void quiet(const std::string&, void*) {}

// Whether `next` starts a new line after `previous`: it sits lower or higher
// by more than half a word's height, or starts left of where `previous` ended.
bool startsNewLine(const poppler::rectf& previous, const poppler::rectf& next) {
    const double shift = next.y() - previous.y();
    const double tolerance = std::max(previous.height(), next.height()) / 2;
    return shift > tolerance || shift < -tolerance || next.x() < previous.left();
}

// The words of one page, in the order poppler gives them, grouped into lines.
void appendPageLines(const poppler::page& page, QStringList& lines) {
    const std::vector<poppler::text_box> words = page.text_list();
    QStringList line;
    std::optional<poppler::rectf> previous;
    for (const poppler::text_box& word : words) {
        const poppler::rectf box = word.bbox();
        if (previous && startsNewLine(*previous, box)) {
            lines.append(line.join(QLatin1Char(' ')));
            line.clear();
        }
        previous = box;
        const QString text = fromPoppler(word.text()).trimmed();
        if (!text.isEmpty()) {
            line.append(text);
        }
    }
    if (previous) {
        lines.append(line.join(QLatin1Char(' ')));
    }
}

}  // namespace

QString extractPdfText(const QByteArray& bytes) {
    poppler::set_debug_error_function(&quiet, nullptr);
    if (bytes.isEmpty()) {
        throw DocumentParseException(QStringLiteral("The document is empty"));
    }
    std::vector<char> data(bytes.begin(), bytes.end());
    std::unique_ptr<poppler::document> document(
        poppler::document::load_from_raw_data(data.data(), static_cast<int>(data.size())));
    if (!document) {
        throw DocumentParseException(QStringLiteral("The document is not a readable PDF"));
    }
    if (document->is_locked()) {
        throw DocumentParseException(QStringLiteral("The document is encrypted"));
    }
    QStringList lines;
    const int pages = document->pages();
    for (int index = 0; index < pages; ++index) {
        const std::unique_ptr<poppler::page> page(document->create_page(index));
        if (!page) {
            throw DocumentParseException(
                QStringLiteral("Page %1 of the document cannot be read").arg(index + 1));
        }
        appendPageLines(*page, lines);
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace tandiq
