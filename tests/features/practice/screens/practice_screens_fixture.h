/*
 * Gives the practice screen tests a ready holder for each of four screens, built from use cases
 * that all work on the repository of the base fixture. Since that repository is shared, what a
 * test or one holder writes is there for another holder to read. Data is best prepared before a
 * holder loads.
 */
#pragma once

#include <memory>

#include "features/practice/presentation/practice_day_cubit.h"
#include "features/practice/presentation/practice_history_cubit.h"
#include "features/practice/presentation/practice_home_cubit.h"
#include "features/practice/presentation/topics_cubit.h"
#include "practice_repository_fixture.h"
#include "support/event_loop_helpers.h"
#include "support/stream_recorder.h"

namespace tandiq::test {

// The practice screens' holders over the real repository and database.
class PracticeScreensTest : public PracticeRepositoryTest {
protected:
    // Makes a new use case over the shared repository on each call; U must be constructible from
    // it alone, so one that needs more cannot be built here.
    template <class U>
    std::shared_ptr<U> use() {
        return std::make_shared<U>(repository);
    }

    std::shared_ptr<PracticeHomeCubit> homeHolder() {
        return PracticeHomeCubit::create(use<GetPracticeHome>(), use<ListPracticeSessions>(),
                                         use<StartPracticeSession>(), use<SetKeySkill>(),
                                         use<AddKeySkill>());
    }
    std::shared_ptr<TopicsCubit> topicsHolder() {
        return TopicsCubit::create(use<GetImproveTopics>(), use<StartPracticeSession>(),
                                   use<AddImproveTopic>(), use<RemoveImproveTopic>());
    }
    std::shared_ptr<PracticeHistoryCubit> historyHolder() {
        return PracticeHistoryCubit::create(use<ListPracticeSessions>());
    }
    std::shared_ptr<PracticeDayCubit> dayHolder() {
        return PracticeDayCubit::create(use<GetPracticeSession>(), use<FinishPracticeSession>());
    }

    // An improve topic as the topic store keeps it.
    void addTopic(const QString& name) { runTask(repository->addImproveTopic(name)); }
};

}  // namespace tandiq::test
