/*
 * Turns stories into JSON text and back, and into plain lines for AI context. One table of keys
 * and member pointers drives both reading and writing, so the two directions cover the same
 * fields. Decoding parses the whole text first, then builds one story per object in the list, in
 * list order. Nothing is kept between calls.
 */
#include "core/stories/stories.h"

#include <string_view>

#include "core/ai/ai_json.h"

namespace tandiq {
namespace {

struct Part {
    const char* key;
    QString Story::*field;
};

// A field missing from this table is neither read nor written, so a new text field of Story needs
// an entry here to survive a round trip.
const Part kParts[] = {
    {"id", &Story::id},     {"title", &Story::title},   {"situation", &Story::situation},
    {"task", &Story::task}, {"action", &Story::action}, {"result", &Story::result},
};

// A null value leaves its field empty. A number, list or object throws, which ends the decoding of
// the whole document rather than of one story.
Story storyOf(const AiJson& element) {
    Story story;
    for (const Part& part : kParts) {
        const AiJson& value = aiMember(element, part.key);
        if (value.is_string()) {
            story.*part.field = QString::fromStdString(value.get_ref<const std::string&>());
        } else if (!value.is_null()) {
            throw FormatException(QStringLiteral("Story member \"%1\" is not text")
                                      .arg(QString::fromLatin1(part.key)));
        }
    }
    return story;
}

}  // namespace

std::vector<Story> decodeStories(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // The view points into utf8, so that array has to stay alive until the parsing is done.
    const AiJson document = decodeJson(std::string_view(utf8.constData(), utf8.size()));
    if (!document.is_array()) {
        throw FormatException(QStringLiteral("The stories document is not a list"));
    }
    std::vector<Story> stories;
    for (const AiJson& element : document) {
        if (element.is_object()) {
            stories.push_back(storyOf(element));
        }
    }
    return stories;
}

QString encodeStories(const std::vector<Story>& stories) {
    AiJson list = AiJson::array();
    for (const Story& story : stories) {
        AiJson entry = AiJson::object();
        for (const Part& part : kParts) {
            entry[part.key] = (story.*part.field).toStdString();
        }
        list.push_back(std::move(entry));
    }
    return QString::fromStdString(list.dump());
}

QString describeStories(const std::vector<Story>& stories) {
    static const std::pair<const char*, QString Story::*> kLetters[] = {
        {"  S: ", &Story::situation},
        {"  T: ", &Story::task},
        {"  A: ", &Story::action},
        {"  R: ", &Story::result},
    };
    // Written into one text rather than joined from lines: the stories are
    // long, and every line would otherwise be copied twice.
    QString text;
    // The line break goes before each line except the first, so the text has no trailing break. A
    // story with title "Outage" and only an action "Rolled back" gives "* Outage", then "  A:
    // Rolled back".
    const auto addLine = [&text](QLatin1String prefix, const QString& line) {
        if (!text.isEmpty()) {
            text += u'\n';
        }
        text += prefix;
        text += line;
    };
    for (const Story& story : stories) {
        addLine(QLatin1String("* "), story.title);
        for (const auto& [prefix, field] : kLetters) {
            if (!(story.*field).isEmpty()) {
                addLine(QLatin1String(prefix), story.*field);
            }
        }
    }
    return text;
}

}  // namespace tandiq
