#include "core/glossary/glossary_service.h"

#include "core/glossary/glossary.h"

namespace tandiq {

GlossaryService::GlossaryService(std::shared_ptr<ProfileRepository> profiles)
    : profiles_(std::move(profiles)) {}

QCoro::Task<QStringList> GlossaryService::terms() {
    std::shared_ptr<ProfileRepository> profiles = profiles_;
    const Result<Profile> profile = co_await profiles->getProfile();
    co_return buildGlossary(profile.isOk() ? profile.value() : Profile());
}

}  // namespace tandiq
