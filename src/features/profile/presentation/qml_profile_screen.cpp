/*
 * Presents the cubit's state to QML and turns calls from the page into cubit operations. The
 * binding hands new states to show, which refreshes the models when the profile differs and sends
 * messages when the status does. Operations run detached; those that must answer go through
 * ProfileScreenTasks, which holds the cubit by shared pointer and the screen by a QPointer that
 * turns null once it is deleted. The listening switches go through the settings store instead of
 * the cubit.
 */
#include "features/profile/presentation/qml_profile_screen.h"

#include <QDateTime>
#include <QPointer>

#include "core/async/detach.h"
#include "core/glossary/glossary.h"
#include "features/profile/data/profile_repository_impl.h"

namespace tandiq::qml {

// The screen's operations that wait: each answers only while the screen is
// still there.
struct ProfileScreenTasks {
    using Screen = QPointer<ProfileScreen>;

    static QCoro::Task<> saveStory(Screen screen, std::shared_ptr<ProfileCubit> cubit,
                                   Story story) {
        // If the screen goes during the await, the save still ends and just the signal is left
        // out.
        const bool saved = co_await cubit->saveStory(std::move(story));
        if (screen) {
            Q_EMIT screen->storySaveFinished(saved);
        }
    }

    static QCoro::Task<> addSkill(Screen screen, std::shared_ptr<ProfileCubit> cubit, Skill skill) {
        const bool added = co_await cubit->addSkill(std::move(skill));
        if (screen) {
            Q_EMIT screen->skillAddFinished(added);
        }
    }

    static QCoro::Task<> removeSkill(Screen screen, std::shared_ptr<ProfileCubit> cubit,
                                     std::size_t index, QString name) {
        const std::optional<std::vector<Skill>> before = co_await cubit->removeSkill(index);
        // A failed save shows its failure instead: the skill is still stored.
        if (screen && before) {
            // Filled before the signal, so a handler can undo at once.
            screen->undoSkills_ = *before;
            Q_EMIT screen->skillRemoved(name);
        }
    }

    // Changes only the switch turned, so a sensitivity chosen meanwhile
    // elsewhere survives. Failures show nothing.
    static QCoro::Task<> storeListening(std::shared_ptr<ListeningSettingsStore> store,
                                        std::optional<bool> denoise, std::optional<bool> cloud) {
        try {
            // The store takes cloud first, the reverse of this function's order, and both are
            // optional bools, so a swap would compile.
            QCoro::Task<> change = store->change(cloud, denoise);
            co_await std::move(change);
        } catch (const std::exception&) {
        }
    }

    static QCoro::Task<> readListening(Screen screen,
                                       std::shared_ptr<ListeningSettingsStore> store) {
        try {
            const ListeningSettings stored = co_await store->read();
            if (screen) {
                screen->showListening(stored);
            }
        } catch (const std::exception&) {
            // The switches stay away.
        }
    }
};

namespace {

// The position leads back from a chip to its skill. The category is normalised, " Backend "
// becoming "backend" and none becoming an empty string, and removeSkill compares against this same
// form.
ChipSkill chipOf(const Skill& skill, std::size_t position) {
    return ChipSkill{skill.name, skill.evidence,
                     skill.category.value_or(QString()).trimmed().toLower(),
                     static_cast<int>(position)};
}

QList<ChipSkill> chipsOf(const std::vector<Skill>& skills) {
    QList<ChipSkill> chips;
    for (std::size_t position = 0; position < skills.size(); ++position) {
        chips.append(chipOf(skills[position], position));
    }
    return chips;
}

}  // namespace

// Members are set up in the order the class declares them; shown_ reads binding_ and skillGroups_
// reads texts_, so those two must be declared before their readers.
ProfileScreen::ProfileScreen(std::shared_ptr<ProfileCubit> cubit,
                             std::shared_ptr<ListeningSettingsStore> listening,
                             std::shared_ptr<const AppLocalizations> texts,
                             std::shared_ptr<VoiceProfileCubit> voice, QObject* parent)
    : VisitViewModel(parent),
      binding_(std::move(cubit), [this](const ProfileState& state) { show(state); }),
      listeningStore_(std::move(listening)),
      texts_(std::move(texts)),
      shown_(binding_.state()),
      skillGroups_(new SkillGroupsModel(texts_, this)),
      skills_(new SkillList(this)),
      stories_(new StoryListModel(this)),
      listeningTerms_(new TextListModel(this)),
      voice_(new VoiceProfile(std::move(voice), this)) {}

QCoro::Task<> ProfileScreen::closeVisit() {
    // The voice card's close holds what it needs: the page may delete this
    // view model, and the voice card's with it, before it ends.
    co_await voice_->closeVisit();
}

ProfileScreen::Status ProfileScreen::status() const {
    switch (state().status) {
        case ProfileStatus::loading:
            return Loading;
        case ProfileStatus::idle:
            return Idle;
        case ProfileStatus::uploading:
            return Uploading;
        case ProfileStatus::analyzing:
            return Analyzing;
        case ProfileStatus::saving:
            return Saving;
        case ProfileStatus::saved:
            return Saved;
        case ProfileStatus::failure:
            return Failed;
    }
    return Loading;
}

void ProfileScreen::show(const ProfileState& state) {
    const ProfileState before = std::exchange(shown_, state);
    if (before.profile != state.profile) {
        // Both skill models get the same chips, so a position means the same entry in either.
        const QList<ChipSkill> chips = chipsOf(state.profile.skills);
        skillGroups_->setSkills(chips);
        skills_->setSkills(chips);
        stories_->setStories(state.profile.stories);
        listeningTerms_->setTexts(buildGlossary(state.profile));
        Q_EMIT profileChanged();
    }
    if (before.status == state.status) {
        return;
    }
    Q_EMIT statusChanged();
    // Messages follow changes of status only.
    if (!notesFilled_ && state.status == ProfileStatus::idle) {
        // Done once per screen, so later idle states do not overwrite what the candidate is
        // typing. Stored notes of 5000 characters arrive as their first 4000.
        notesFilled_ = true;
        // Stored notes can come from elsewhere (a sync) at any length; the
        // field never lays out more than it can hold.
        filledNotes_ = state.profile.notes.left(notesMaxLength());
        Q_EMIT notesArrived(filledNotes_);
    }
    if (state.status == ProfileStatus::failure) {
        showMessage(state.error.value_or(QString()));
    } else if (state.status == ProfileStatus::saved) {
        showMessage(texts_->profileNotesSaved());
    }
}

int ProfileScreen::notesMaxLength() {
    return ProfileRepositoryImpl::kMaxNotesLength;
}

void ProfileScreen::load() {
    detach(cubit().load());
}

void ProfileScreen::uploadResume(const QUrl& file) {
    // A file URL is turned into its path and anything else is passed on as text, so a plain path
    // works too; an empty URL starts nothing.
    const QString path = file.isLocalFile() ? file.toLocalFile() : file.toString();
    if (!path.isEmpty()) {
        detach(cubit().uploadResume(path));
    }
}

void ProfileScreen::analyzeSkills() {
    detach(cubit().analyzeSkills());
}

void ProfileScreen::saveNotes(const QString& notes) {
    detach(cubit().saveNotes(notes));
}

void ProfileScreen::submitExperienceYears(const QString& text) {
    bool isNumber = false;
    // Text that is not a whole number, such as a blank, "7.5" or one too big for int, gives none
    // and so clears stored years. Typing "7" when 7 is stored saves nothing.
    const int value = text.trimmed().toInt(&isNumber);
    const std::optional<int> years = isNumber ? std::optional<int>(value) : std::nullopt;
    if (years != profile().experienceYears) {
        detach(cubit().saveExperienceYears(years));
    }
}

void ProfileScreen::saveStory(const QString& id, const QString& title, const QString& situation,
                              const QString& task, const QString& action, const QString& result) {
    // A new story is named by the time it is saved, in microseconds.
    const QString storyId =
        id.isEmpty() ? QString::number(QDateTime::currentMSecsSinceEpoch() * 1000) : id;
    // Trimming here means SaveStory counts the lengths without outer spaces.
    Story story{storyId,        title.trimmed(),  situation.trimmed(),
                task.trimmed(), action.trimmed(), result.trimmed()};
    detach(ProfileScreenTasks::saveStory(this, binding_.cubitPtr(), std::move(story)));
}

void ProfileScreen::deleteStory(const QString& id) {
    detach(cubit().deleteStory(id));
}

void ProfileScreen::addSkill(const QString& name, const QString& category) {
    // An empty category must become none: the cubit's test for a missing analysis would take an
    // empty string for a category. The evidence stays empty since the cubit writes its own.
    Skill skill{name, QString(), category.isEmpty() ? std::nullopt : std::optional(category)};
    detach(ProfileScreenTasks::addSkill(this, binding_.cubitPtr(), std::move(skill)));
}

void ProfileScreen::removeSkill(int position, const QString& name, const QString& category) {
    const std::vector<Skill>& skills = binding_.state().profile.skills;
    if (position < 0 || static_cast<std::size_t>(position) >= skills.size()) {
        return;
    }
    // A chip of a list that has changed since it was shown names no entry.
    const auto index = static_cast<std::size_t>(position);
    // With A, B and C shown and A since removed, a late click on B at position 1 finds C and is
    // ignored.
    const ChipSkill shown = chipOf(skills[index], index);
    if (shown.name == name && shown.category == category) {
        detach(ProfileScreenTasks::removeSkill(this, binding_.cubitPtr(), index, name));
    }
}

void ProfileScreen::undoSkillRemoval() {
    // Sends back the whole list from before the last saved removal, so it belongs after a
    // skillRemoved signal.
    detach(cubit().restoreSkills(undoSkills_));
}

void ProfileScreen::loadListening() {
    detach(ProfileScreenTasks::readListening(this, listeningStore_));
}

void ProfileScreen::showListening(const ListeningSettings& settings) {
    // Before the first read listening_ is empty, which differs from any settings, so the first
    // read is announced.
    if (listening_ != settings) {
        listening_ = settings;
        Q_EMIT listeningChanged();
    }
}

void ProfileScreen::changeListening(std::optional<bool> denoise, std::optional<bool> cloud) {
    // The switch moves at once, without waiting for the store. Until the settings have been read
    // there is nothing to show, but the change is still sent to the store.
    if (listening_) {
        showListening(listening_->copyWith(cloud, denoise));
    }
    detach(ProfileScreenTasks::storeListening(listeningStore_, denoise, cloud));
}

void ProfileScreen::setDenoise(bool on) {
    changeListening(on, std::nullopt);
}

void ProfileScreen::setCloud(bool on) {
    changeListening(std::nullopt, on);
}

}  // namespace tandiq::qml
