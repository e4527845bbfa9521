#pragma once

#include <QString>

namespace tandiq {

// One story of the profile in situation, task, action, result form. The id is
// made once, when the story is first written, and kept across edits.
struct Story {
    QString id;
    QString title;
    QString situation;
    QString task;
    QString action;
    QString result;

    bool operator==(const Story&) const = default;
};

}  // namespace tandiq
