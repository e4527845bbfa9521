#include "features/practice/presentation/practice_pages.h"

#include "core/navigation/page_registry.h"

namespace tandiq {

void registerPracticePages(PageRegistry& pages) {
    // Titled stand-ins until the screens land; none makes a holder yet.
    for (const char* page : {"PracticeHomePage", "PracticeSessionPage", "TopicsPage",
                             "PracticeHistoryPage", "PracticeDayPage"}) {
        const QString name = QString::fromLatin1(page);
        pages.set(name, PageSpec{QUrl(QStringLiteral("qrc:/tandiq/Tandiq/Practice/") + name +
                                      QStringLiteral(".qml")),
                                 std::nullopt});
    }
}

}  // namespace tandiq
