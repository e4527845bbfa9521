#pragma once

#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "core/error/error_change.h"
#include "core/topics/topic_store.h"

namespace tandiq {

// What the topics screen shows: the active topics to improve (most recently
// seen first), the names chosen for the next session in the order they were
// chosen, the session length, and the last failure's message.
struct TopicsState {
    bool loading = true;
    std::vector<ImproveTopic> topics;
    QStringList selected;
    int minutes = 15;
    bool starting = false;
    std::optional<QString> error;

    // The fields a change sets. The error follows its ErrorChange: cleared
    // unless set or kept.
    struct Changes {
        std::optional<bool> loading{};
        std::optional<std::vector<ImproveTopic>> topics{};
        std::optional<QStringList> selected{};
        std::optional<int> minutes{};
        std::optional<bool> starting{};
        ErrorChange error{};
    };

    bool canStart() const { return !loading && !starting && !selected.isEmpty(); }

    TopicsState copyWith(Changes changes) const {
        TopicsState copy = *this;
        if (changes.loading) {
            copy.loading = *changes.loading;
        }
        if (changes.topics) {
            copy.topics = std::move(*changes.topics);
        }
        if (changes.selected) {
            copy.selected = std::move(*changes.selected);
        }
        if (changes.minutes) {
            copy.minutes = *changes.minutes;
        }
        if (changes.starting) {
            copy.starting = *changes.starting;
        }
        copy.error = changes.error.appliedTo(error);
        return copy;
    }

    bool operator==(const TopicsState&) const = default;
};

}  // namespace tandiq
