#include "features/auth/presentation/auth_pages.h"

#include "core/navigation/page_registry.h"

namespace tandiq {

void registerAuthPages(PageRegistry& pages) {
    pages.set(
        QStringLiteral("SignInPage"),
        PageSpec{QUrl(QStringLiteral("qrc:/tandiq/Tandiq/Auth/SignInPage.qml")), std::nullopt});
}

}  // namespace tandiq
