#include "features/live_assist/presentation/live_pages.h"

#include "core/navigation/page_registry.h"

namespace tandiq {

void registerLiveAssistPages(PageRegistry& pages) {
    pages.set(QStringLiteral("LiveAssistPage"),
              PageSpec{QUrl(QStringLiteral("qrc:/tandiq/Tandiq/LiveAssist/LiveAssistPage.qml")),
                       std::nullopt});
}

}  // namespace tandiq
