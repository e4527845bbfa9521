#pragma once

#include <vector>

#include <QString>

#include "core/error/format_exception.h"
#include "core/stories/story.h"

// The stories document: a JSON list of {"id","title","situation","task",
// "action","result"} objects.
namespace tandiq {

// The stories of a stories document. Throws FormatException for text that is
// not a JSON list, or a story member that is neither text nor null; elements
// that are not objects are skipped.
std::vector<Story> decodeStories(const QString& text);

// The stories document of the stories, compact JSON.
QString encodeStories(const std::vector<Story>& stories);

// The stories as AI context: "* <title>" and a "  S: ", "  T: ", "  A: ",
// "  R: " line for each part that is not empty.
QString describeStories(const std::vector<Story>& stories);

}  // namespace tandiq
