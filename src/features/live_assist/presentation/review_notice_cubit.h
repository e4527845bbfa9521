#pragma once

#include <QtGlobal>
#include <memory>
#include <optional>

#include "core/async/cubit.h"

namespace tandiq {

// What the live screen's one-line notice says of the answer review that runs
// after a session: a review is running, or one finished (its session and, when
// it has one, its score), or nothing.
struct ReviewNotice {
    bool reviewing = false;
    std::optional<qint64> finishedSessionId;
    std::optional<double> finishedScore;

    bool operator==(const ReviewNotice&) const = default;
};

// Holds the review notice for the live screen. The review's own holder lives
// in another feature; the application's wiring feeds its progress in here, so
// this feature reads it without depending on that one.
class ReviewNoticeCubit final : public Cubit<ReviewNotice> {
public:
    static std::shared_ptr<ReviewNoticeCubit> create() {
        return std::shared_ptr<ReviewNoticeCubit>(new ReviewNoticeCubit());
    }

    void show(ReviewNotice notice) { emit(std::move(notice)); }

private:
    ReviewNoticeCubit() : Cubit<ReviewNotice>(ReviewNotice{}) {}
};

}  // namespace tandiq
