#include "features/profile/presentation/profile_pages.h"

#include <QPointer>

#include "core/navigation/page_registry.h"
#include "features/profile/presentation/qml_profile_screen.h"

namespace tandiq {
namespace {

// One visit of the profile page: its holder and the screen QML sees. The
// page takes the screen over when it shows it (it must outlast the visit
// while the page fades out); a screen no page took goes with the visit.
class ProfilePageHolder final : public PageHolder {
public:
    explicit ProfilePageHolder(qml::ProfileScreen* screen)
        : screen_(screen), cubit_(screen->holder()) {}

    ~ProfilePageHolder() override {
        if (screen_ && !screen_->parent()) {
            delete screen_;
        }
    }

    QObject* viewModel() override { return screen_; }

    QCoro::Task<> close() override {
        const std::shared_ptr<ProfileCubit> cubit = cubit_;
        co_await cubit->close();
    }

private:
    QPointer<qml::ProfileScreen> screen_;
    std::shared_ptr<ProfileCubit> cubit_;
};

// The English table, the only one the application ships, for the texts the
// screen builds itself (section titles, "Notes saved").
std::shared_ptr<const AppLocalizations> screenTexts() {
    return std::shared_ptr<const AppLocalizations>(std::shared_ptr<void>(), &appMessages());
}

}  // namespace

void registerProfilePages(PageRegistry& pages, ServiceLocator& services) {
    PageHolderSpec holder;
    holder.createAtOnce = true;
    // The locator lives as long as the process's pages.
    holder.create = [&services](const PageMatch&) -> std::unique_ptr<PageHolder> {
        auto* screen = new qml::ProfileScreen(
            services.get<ProfileCubit>(), services.get<ListeningSettingsStore>(), screenTexts());
        screen->load();
        return std::make_unique<ProfilePageHolder>(screen);
    };
    pages.setModulePage(QStringLiteral("Profile"), QStringLiteral("ProfilePage"),
                        std::move(holder));
}

}  // namespace tandiq
