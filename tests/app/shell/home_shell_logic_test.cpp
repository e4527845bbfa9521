/*
 * Checks the logic behind the shell's navigation: the entries of each mode, the one selected for a
 * location, where a chosen index leads, and the text and letter shown for the user. selectedIndex
 * and goTarget work on the list that destinationsFor builds, so an index has a meaning only
 * together with the list of its mode.
 */
#include "app/shell/home_shell_logic.h"

#include <gtest/gtest.h>

#include "core/l10n/app_localizations_en.h"

namespace tandiq {
namespace {

// The expected labels below are written in English, so the tests depend on these texts.
const AppLocalizationsEn texts;

QStringList labelsOf(const QList<NavigationEntry>& entries) {
    QStringList labels;
    for (const auto& entry : entries)
        labels << entry.label;
    return labels;
}

TEST(HomeShellLogic, DestinationsOfEachMode) {
    const auto live = destinationsFor(AppMode::live, texts);
    EXPECT_EQ(labelsOf(live), (QStringList{"Live", "History", "Profile"}));
    EXPECT_EQ(live[0], (NavigationEntry{"soundWave", "Live", "/"}));
    EXPECT_EQ(live[1].path, "/history");
    EXPECT_EQ(live[2].path, "/profile");
    const auto practice = destinationsFor(AppMode::practice, texts);
    EXPECT_EQ(labelsOf(practice),
              (QStringList{"Practice", "Topics to improve", "History", "Profile"}));
    EXPECT_EQ(practice[0].path, "/practice");
    EXPECT_EQ(practice[1].path, "/practice/topics");
    // The label History occurs in both modes but leads to different places: /history in live mode,
    // /practice/history here.
    EXPECT_EQ(practice[2].path, "/practice/history");
    EXPECT_EQ(practice[3].path, "/profile");
}

TEST(HomeShellLogic, SelectedEntryOwnsTheLocation) {
    const auto live = destinationsFor(AppMode::live, texts);
    const auto practice = destinationsFor(AppMode::practice, texts);
    // An entry owns its path and what follows it after a slash, and the longest such path wins:
    // /practice/history/8 fits both /practice and /practice/history and gives 2. /historyx goes on
    // without a slash, so /history does not own it.
    const struct {
        const QList<NavigationEntry>* entries;
        const char* location;
        int index;
    } cases[] = {
        {&live, "/", 0},
        {&live, "/history", 1},
        {&live, "/history/4", 1},
        {&live, "/historyx", 0},  // no entry owns it: the fallback
        {&live, "/profile", 2},
        {&live, "/nowhere", 0},
        {&practice, "/practice", 0},
        {&practice, "/practice/session/3", 0},
        {&practice, "/practice/topics", 1},
        {&practice, "/practice/history", 2},
        {&practice, "/practice/history/8", 2},
        {&practice, "/profile", 3},
        {&practice, "/", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(selectedIndex(*c.entries, c.location), c.index) << c.location;
    }
    // Of two equally long matching paths the first stays.
    const QList<NavigationEntry> twins = {{"a", "A", "/x"}, {"b", "B", "/x"}};
    EXPECT_EQ(selectedIndex(twins, "/x/1"), 0);
}

TEST(HomeShellLogic, GoLeadsToTheEntryOrToTheModePicker) {
    const auto practice = destinationsFor(AppMode::practice, texts);
    EXPECT_EQ(goTarget(practice, 1), "/practice/topics");
    // Practice mode has four entries, 0 to 3, so 4 is the first index past the list. Larger ones
    // lead to the mode picker as well.
    EXPECT_EQ(goTarget(practice, 4), "/mode") << "Switch mode: the number of entries";
    EXPECT_EQ(goTarget(practice, 9), "/mode");
}

TEST(HomeShellLogic, DisplayTextAndAvatarLetter) {
    EXPECT_EQ(displayTextFor(true, "Ann Lee", "ann@example.com"), "Ann Lee");
    EXPECT_EQ(displayTextFor(true, "", "ann@example.com"), "ann@example.com");
    // With false as the first argument the text is empty, even though a name and an address are
    // given.
    EXPECT_EQ(displayTextFor(false, "Ann", "ann@example.com"), "");

    // The letter is the first character as a reader sees it, in upper case, and can take several
    // code points: the emoji joined by U+200D stays whole, and ß becomes SS. Empty text gives a
    // question mark.
    const struct {
        const char* text;
        const char* letter;
    } cases[] = {
        {"ann@example.com", "A"},
        {"Ann Lee", "A"},
        {"", "?"},
        {"élodie", "É"},
        {"e\u0301lodie", "E\u0301"},  // a combining accent stays with its letter
        {"\U0001F600 smile", "\U0001F600"},
        {"\U0001F469\u200D\U0001F4BB dev", "\U0001F469\u200D\U0001F4BB"},
        {"ßtraße", "SS"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(avatarLetterFor(QString::fromUtf8(c.text)), QString::fromUtf8(c.letter))
            << c.text;
    }
}

}  // namespace
}  // namespace tandiq
