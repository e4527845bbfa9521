#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "core/database/app_database.h"
#include "core/profile/profile_documents.h"
#include "features/live_assist/domain/live_entities.h"

namespace tandiq {

inline constexpr int kLiveContextBudget = 11800;
inline constexpr int kLiveSectionLimit = 2500;
inline constexpr int kEarlierAnswerLimit = 400;
inline constexpr int kDocumentReadLimit = 1048576;

// The first `length` UTF-16 code units of `text`, nothing added.
QString cutText(const QString& text, qsizetype length);

// The résumé's skills read from the skills document's text (none when it is
// empty or unreadable), with their lines in the context.
struct LiveSkills {
    QString source;
    std::vector<Skill> skills;
    QString text;
};
LiveSkills liveSkills(const QString& source);

// The stories read from the stories document's text, cut to the read limit
// (none when unreadable), with their section of the context, cut to the
// section limit.
struct LiveStories {
    QString source;
    std::vector<Story> stories;
    QString text;
};
LiveStories liveStories(const QString& source);

// The profile as the live answer reads it from the context documents, with
// its glossary and the skills' and stories' text, written once per profile
// rather than once per question.
struct LiveProfile {
    Profile profile;
    QStringList glossary;
    QString skillsText;
    QString storiesText;
};

// The résumé's skills (none when absent or unreadable), the stories (none
// when unreadable), the résumé text and the notes, each cut to the read
// limit.
LiveProfile liveProfile(const ProfileDocuments& documents);

// The profile of the documents last asked for, made again only when one of
// them changed: the glossary of a long résumé takes milliseconds, and every
// question of an interview reads the same documents. The skills and the
// stories are read again only when their own document's text changed, since
// decoding and writing them out is most of the work.
class LiveProfileCache {
public:
    const LiveProfile& profileFor(const ProfileDocuments& documents);

private:
    std::optional<ProfileDocuments> documents_;
    // Empty until read, which is also what an empty document reads as.
    LiveSkills skills_;
    LiveStories stories_;
    LiveProfile profile_;
};

// The context text sent with a question: skills, glossary, stories, the
// earlier answers and recent lines, the interview facts, the job
// description, the notes and the résumé, in that order, cut to the budget.
QString liveContext(const LiveProfile& known, const InterviewPrep& prep,
                    const std::vector<EarlierAnswer>& earlier, const QStringList& recentLines);

}  // namespace tandiq
