/*
 * Registers the session screen and joins its two halves for each visit: a cubit that runs the
 * session and a view model that QML binds to. The holder owns both and passes closing on to the
 * cubit. The route supplies the session's id and its length in minutes.
 */
#include "features/practice/presentation/practice_session_page.h"

#include "core/async/detach.h"
#include "core/navigation/page_match.h"
#include "core/navigation/page_registry.h"
#include "features/practice/presentation/qml_practice_session.h"

namespace tandiq {

namespace {

class PracticeSessionPageHolder final : public PageHolder {
public:
    explicit PracticeSessionPageHolder(std::shared_ptr<PracticeSessionCubit> cubit)
        : cubit_(std::move(cubit)), viewModel_(cubit_) {}

    QObject* viewModel() override { return &viewModel_; }
    QCoro::Task<> close() override { return cubit_->close(); }

private:
    // Must stay above viewModel_, which is built from it and is destroyed before it.
    std::shared_ptr<PracticeSessionCubit> cubit_;
    qml::PracticeSessionViewModel viewModel_;
};

}  // namespace

// "minutes=45" gives 45, while "minutes=abc" gives 30. The range is not checked here; begin raises
// negative values to 0.
qint64 sessionMinutes(const PageMatch& match) {
    const std::optional<QString> minutes = match.queryValue(QStringLiteral("minutes"));
    return minutes ? parseWholeNumber(*minutes).value_or(30) : 30;
}

void registerPracticeSessionPage(
    PageRegistry& pages, std::function<std::shared_ptr<PracticeSessionCubit>()> makeHolder) {
    pages.set(
        QStringLiteral("PracticeSessionPage"),
        PageSpec{QUrl(QStringLiteral("qrc:/tandiq/Tandiq/Practice/PracticeSessionPage.qml")),
                 PageHolderSpec{
                     .createAtOnce = true,
                     .create = [makeHolder](const PageMatch& match) -> std::unique_ptr<PageHolder> {
                         std::shared_ptr<PracticeSessionCubit> cubit = makeHolder();
                         auto holder = std::make_unique<PracticeSessionPageHolder>(cubit);
                         // Detached, so the page opens without waiting for the first question.
                         // Both values are passed by copy, so begin does not depend on the match
                         // afterwards.
                         detach(cubit->begin(match.id(), sessionMinutes(match)));
                         return holder;
                     },
                 }});
}

}  // namespace tandiq
