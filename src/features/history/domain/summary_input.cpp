/*
 * Joins the detected questions and the transcript into one text, measuring the questions first
 * because only the transcript gives way.
 */
#include "features/history/domain/summary_input.h"

#include <QStringList>

namespace tandiq {
namespace {

// The AI endpoint takes 24,000 characters of context; 32 stay free as a margin.
constexpr qsizetype kContextRoom = 24000 - 32;

}  // namespace

QString summaryInput(const SessionDetail& detail) {
    QStringList headLines{QStringLiteral("Questions detected:")};
    for (const QuestionAnswer& entry : detail.questions) {
        headLines.append(QStringLiteral("- ") + entry.question);
    }
    const QString head = headLines.join(QLatin1Char('\n'));
    // With no questions the head is 19 characters, which leaves 23968 - 19 = 23949; the 14
    // characters of the "Transcript:" heading come out of the margin.
    const qsizetype room = kContextRoom - head.size();
    QString transcript = detail.transcript.join(QLatin1Char('\n'));
    if (room <= 0) {
        transcript.clear();
    } else if (transcript.size() > room) {
        transcript.truncate(room);
    }
    return head + QStringLiteral("\n\nTranscript:\n") + transcript;
}

}  // namespace tandiq
