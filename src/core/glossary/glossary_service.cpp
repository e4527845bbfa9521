/*
 * Fetches the profile through the supplied reader and turns it into glossary terms, using an empty
 * Profile if the read fails.
 */
#include "core/glossary/glossary_service.h"

#include "core/glossary/glossary.h"

namespace tandiq {

GlossaryService::GlossaryService(ReadProfile readProfile) : readProfile_(std::move(readProfile)) {}

QCoro::Task<QStringList> GlossaryService::terms() {
    // The copy lives in the coroutine frame, so the callable outlasts the suspension even if the
    // service is destroyed meanwhile.
    const ReadProfile read = readProfile_;
    const Result<Profile> profile = co_await read();
    co_return buildGlossary(profile.isOk() ? profile.value() : Profile());
}

}  // namespace tandiq
