#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>
#include <vector>

#include "core/async/cubit_binding.h"
#include "core/l10n/app_localizations.h"
#include "core/navigation/visit_view_model.h"
#include "core/services/listening_settings/listening_settings_store.h"
#include "core/ui/skill_groups.h"
#include "core/ui/text_list_model.h"
#include "features/profile/presentation/profile_cubit.h"
#include "features/profile/presentation/qml_voice_profile.h"
#include "features/profile/presentation/story_list_model.h"

namespace tandiq::qml {

// The profile screen's holder as its page sees it: the state (status and
// profile), the lists the cards show, the listening switches, the voice
// card's view model, the holder's operations, and the messages the page shows
// in its message bar.
class ProfileScreen : public tandiq::qml::VisitViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The profile page's visit makes its screen")
    // Where the holder stands; the flags are the statuses the cards react to.
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY statusChanged)
    Q_PROPERTY(bool uploading READ uploading NOTIFY statusChanged)
    Q_PROPERTY(bool analyzing READ analyzing NOTIFY statusChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY statusChanged)
    // The profile shown: the résumé (file name, text and its length), the
    // years of experience, the stored notes and the number of skills.
    Q_PROPERTY(bool hasResume READ hasResume NOTIFY profileChanged)
    Q_PROPERTY(QString resumeName READ resumeName NOTIFY profileChanged)
    Q_PROPERTY(QString resumeText READ resumeText NOTIFY profileChanged)
    Q_PROPERTY(int resumeLength READ resumeLength NOTIFY profileChanged)
    Q_PROPERTY(bool hasExperienceYears READ hasExperienceYears NOTIFY profileChanged)
    Q_PROPERTY(int experienceYears READ experienceYears NOTIFY profileChanged)
    Q_PROPERTY(QString notes READ notes NOTIFY profileChanged)
    Q_PROPERTY(int skillCount READ skillCount NOTIFY profileChanged)
    // The skills grouped for the chips, every skill in stored order (for the
    // search), the stories and the words listening is tuned to.
    Q_PROPERTY(tandiq::SkillGroupsModel* skillGroups READ skillGroups CONSTANT)
    Q_PROPERTY(tandiq::SkillList* skills READ skills CONSTANT)
    Q_PROPERTY(tandiq::StoryListModel* stories READ stories CONSTANT)
    Q_PROPERTY(tandiq::TextListModel* listeningTerms READ listeningTerms CONSTANT)
    // The listening settings as last read or set; the switches wait for the
    // first read.
    // The notes the field is filled with once the first idle state has
    // arrived (notesFilled), cut to what the field holds: a page made after
    // that state fills its field from here.
    Q_PROPERTY(bool notesFilled READ notesFilled NOTIFY notesArrived)
    Q_PROPERTY(QString filledNotes READ filledNotes NOTIFY notesArrived)
    Q_PROPERTY(int notesMaxLength READ notesMaxLength CONSTANT)
    Q_PROPERTY(bool listeningLoaded READ listeningLoaded NOTIFY listeningChanged)
    Q_PROPERTY(bool denoise READ denoise NOTIFY listeningChanged)
    Q_PROPERTY(bool cloud READ cloud NOTIFY listeningChanged)
    // The voice card's own view model, over a holder of its own; it goes
    // and its visit closes with this one's.
    Q_PROPERTY(tandiq::qml::VoiceProfile* voice READ voice CONSTANT)

public:
    enum Status { Loading, Idle, Uploading, Analyzing, Saving, Saved, Failed };
    Q_ENUM(Status)

    ProfileScreen(std::shared_ptr<ProfileCubit> cubit,
                  std::shared_ptr<ListeningSettingsStore> listening,
                  std::shared_ptr<const AppLocalizations> texts,
                  std::shared_ptr<VoiceProfileCubit> voice, QObject* parent = nullptr);

    Status status() const;
    bool loading() const { return state().status == ProfileStatus::loading; }
    bool uploading() const { return state().status == ProfileStatus::uploading; }
    bool analyzing() const { return state().status == ProfileStatus::analyzing; }
    bool saving() const { return state().status == ProfileStatus::saving; }
    bool hasResume() const { return profile().resumeName.has_value(); }
    QString resumeName() const { return profile().resumeName.value_or(QString()); }
    QString resumeText() const { return profile().resumeText; }
    int resumeLength() const { return static_cast<int>(profile().resumeText.size()); }
    bool hasExperienceYears() const { return profile().experienceYears.has_value(); }
    int experienceYears() const { return profile().experienceYears.value_or(0); }
    QString notes() const { return profile().notes; }
    int skillCount() const { return static_cast<int>(profile().skills.size()); }
    SkillGroupsModel* skillGroups() const { return skillGroups_; }
    SkillList* skills() const { return skills_; }
    StoryListModel* stories() const { return stories_; }
    TextListModel* listeningTerms() const { return listeningTerms_; }
    bool notesFilled() const { return notesFilled_; }
    QString filledNotes() const { return filledNotes_; }
    static int notesMaxLength();
    bool listeningLoaded() const { return listening_.has_value(); }
    bool denoise() const { return listening_ && listening_->denoise; }
    bool cloud() const { return listening_ && listening_->cloud; }
    VoiceProfile* voice() const { return voice_; }

    // Reads the profile (the page's visit starts it without waiting).
    Q_INVOKABLE void load();
    // Stores the chosen PDF as the résumé and analyses its skills.
    Q_INVOKABLE void uploadResume(const QUrl& file);
    Q_INVOKABLE void analyzeSkills();
    Q_INVOKABLE void saveNotes(const QString& notes);
    // The years field's text on submit or when it loses focus: trimmed and
    // read as a whole number (none when empty or not a number), saved when
    // it differs from the years shown.
    Q_INVOKABLE void submitExperienceYears(const QString& text);
    // Saves a story (an empty id makes a new one, named by the time of
    // saving); answers with storySaveFinished.
    Q_INVOKABLE void saveStory(const QString& id, const QString& title, const QString& situation,
                               const QString& task, const QString& action, const QString& result);
    Q_INVOKABLE void deleteStory(const QString& id);
    // Adds a skill typed in the editor; answers with skillAddFinished.
    Q_INVOKABLE void addSkill(const QString& name, const QString& category);
    // Removes the skill at `position` of the stored list (the chip's own
    // entry, not another one of the same name), provided it still has that
    // name and category; announces skillRemoved when the removal was saved,
    // to offer undo.
    Q_INVOKABLE void removeSkill(int position, const QString& name, const QString& category);
    // Puts back the list as it was before the last saved removal.
    Q_INVOKABLE void undoSkillRemoval();
    // Reads the listening settings (the listening card, when first shown).
    Q_INVOKABLE void loadListening();
    Q_INVOKABLE void setDenoise(bool on);
    Q_INVOKABLE void setCloud(bool on);

    // Closes the voice card's visit with the page's.
    QCoro::Task<> closeVisit() override;

Q_SIGNALS:
    void statusChanged();
    void profileChanged();
    void listeningChanged();
    // The stored notes (cut to what the field holds), once, when the first
    // idle state arrives.
    void notesArrived(const QString& notes);
    void storySaveFinished(bool saved);
    void skillAddFinished(bool added);
    void skillRemoved(const QString& name);

private:
    ProfileCubit& cubit() const { return binding_.cubit(); }
    const ProfileState& state() const { return shown_; }
    const Profile& profile() const { return shown_.profile; }
    void show(const ProfileState& state);
    void showListening(const ListeningSettings& settings);
    void changeListening(std::optional<bool> denoise, std::optional<bool> cloud);

    CubitBinding<ProfileCubit> binding_;
    std::shared_ptr<ListeningSettingsStore> listeningStore_;
    std::shared_ptr<const AppLocalizations> texts_;
    ProfileState shown_;
    bool notesFilled_ = false;
    QString filledNotes_;
    std::optional<ListeningSettings> listening_;
    std::vector<Skill> undoSkills_;
    SkillGroupsModel* skillGroups_;
    SkillList* skills_;
    StoryListModel* stories_;
    TextListModel* listeningTerms_;
    VoiceProfile* voice_;

    friend struct ProfileScreenTasks;
};

}  // namespace tandiq::qml
