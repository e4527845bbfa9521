#include "features/profile/presentation/profile_pages.h"

#include "core/async/detach.h"
#include "core/navigation/page_registry.h"
#include "core/navigation/visit_holder.h"
#include "features/profile/presentation/qml_profile_screen.h"

namespace tandiq {
namespace {

// The English table, the only one the application ships, for the texts the
// screen builds itself (section titles, "Notes saved").
std::shared_ptr<const AppLocalizations> screenTexts() {
    return std::shared_ptr<const AppLocalizations>(std::shared_ptr<void>(), &appMessages());
}

}  // namespace

void registerProfilePages(PageRegistry& pages, ServiceLocator& services) {
    pages.setModulePage(
        QStringLiteral("Profile"), QStringLiteral("ProfilePage"),
        holderPerVisit<ProfileCubit>(
            services,
            [&services](const std::shared_ptr<ProfileCubit>& cubit,
                        const PageMatch&) -> qml::VisitViewModel* {
                // The voice card's holder is the visit's too.
                const std::shared_ptr<VoiceProfileCubit> voice = services.get<VoiceProfileCubit>();
                auto* screen = new qml::ProfileScreen(cubit, services.get<ListeningSettingsStore>(),
                                                      screenTexts(), voice);
                screen->load();
                detach(voice->load());
                return screen;
            }));
}

}  // namespace tandiq
