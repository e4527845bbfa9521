#pragma once

// Every fixed text the screens show, as X(name, English text). The name starts
// with the area of the screen that shows it. Parameterised messages are
// operations of AppLocalizations instead.
// clang-format off
#define TANDIQ_FIXED_MESSAGES(X) \
    /* Application, shell and mode picker */ \
    X(appTitle, "Tandiq AI") \
    X(appUnknownError, "Unknown error") \
    X(appStartFailedTitle, "Tandiq AI could not start") \
    X(appStartFailedHint, "Close this window to quit. The details below were written to the log.") \
    X(appQuit, "Quit") \
    X(navLive, "Live") \
    X(navHistory, "History") \
    X(navProfile, "Profile") \
    X(navPractice, "Practice") \
    X(navTopics, "Topics to improve") \
    X(navMore, "More") \
    X(navSwitchMode, "Switch mode") \
    X(navSignOut, "Sign out") \
    X(navShowMenu, "Show menu") \
    X(navHideMenu, "Hide menu") \
    X(modePickerTitle, "What would you like to do?") \
    X(modeLiveTitle, "Mock Interview") \
    X(modeLiveDescription, "Rehearse out loud with cue cards from your resume") \
    X(modePracticeTitle, "Practice") \
    X(modePracticeDescription, "Daily technical practice with feedback") \
    X(setupBannerText, "Welcome! Upload your resume first, so answers and practice questions fit your experience.") \
    X(setupContinue, "Continue") \
    X(setupSkip, "Skip for now") \
    X(awayPaused, "Listening paused while you were away") \
    X(skillCategoryTechnical, "Technical") \
    X(skillCategoryTools, "Tools and platforms") \
    X(skillCategoryCertification, "Certifications") \
    X(skillCategoryDomain, "Domain and functional") \
    X(skillCategoryManagement, "Management and leadership") \
    X(skillCategoryAnalytical, "Analytical") \
    X(skillCategorySoft, "Soft skills") \
    X(skillCategoryOther, "Other") \
    /* Sign-in form */ \
    X(authBrand, "Tandiq AI") \
    X(authLogIn, "Log in") \
    X(authSignUp, "Sign up") \
    X(authWelcomeBack, "Welcome back. Enter your email and we'll send you a one-time code.") \
    X(authCreateIntro, "Create your account. We'll email you a one-time code to confirm it.") \
    X(authNameLabel, "Your name") \
    X(authEmailLabel, "Email") \
    X(authCodeLabel, "Code") \
    X(authSendCode, "Send code") \
    X(authCreateAccount, "Create account") \
    X(authSignIn, "Sign in") \
    X(authChangeEmail, "Change email") \
    X(authResendCode, "Resend code") \
    X(authAccountNotOpened, "Signed in, but your account's data could not be opened. Request a new code and try again.") \
    /* Sign-in presentation panel */ \
    X(authSlogan, "Your calm coach for every interview.") \
    X(authPanelHeadline, "Practise today. Walk in ready.") \
    X(authPanelBody, "Tandiq AI is your interview prep partner: questions built from your resume and the job, an honest score for every answer, and what to work on next.") \
    X(authSampleCaption, "Practice round · your answer, scored") \
    X(authSampleQuestion, "Tell me about a challenge you solved at work.") \
    X(authSampleTagProblemSolving, "Problem solving") \
    X(authSampleTagTeamwork, "Teamwork") \
    X(authSampleScore, "Score: 7/10, clear situation and result") \
    X(authSampleMissed, "Missed: what you personally did") \
    X(authSampleNext, "Next: practise one more ownership story") \
    X(authFeatureQuestions, "Questions built from your resume, stories and the job") \
    X(authFeatureMock, "Mock interviews by voice, with feedback on every answer") \
    X(authFeatureTopics, "Weak topics tracked, so you know what to prepare next") \
    /* Live assist */ \
    X(liveNotListening, "Not listening") \
    X(liveLoadingModel, "Loading speech model…") \
    X(liveOnAir, "On air, listening") \
    X(liveStopped, "Stopped") \
    X(liveSpeechUnavailable, "Speech isn't available right now. Try again shortly.") \
    X(liveStartListening, "Start listening") \
    X(liveStop, "Stop") \
    X(liveKeyboardShortcuts, "Keyboard shortcuts") \
    X(liveCompactWindow, "Compact always-on-top window") \
    X(liveFullWindow, "Back to full window") \
    X(liveReadyTitle, "Ready when you are") \
    X(liveReadyBody, "Start listening and begin your mock interview. Each question asked shows up here as short points to practise explaining in your own words.") \
    X(liveTranscript, "Transcript") \
    X(liveTranscriptHint, "Missed a question? Click its line to get an answer.") \
    X(liveShowTranscript, "Show transcript") \
    X(liveHideTranscript, "Hide transcript") \
    X(liveAnswerThis, "Get an answer for this") \
    X(liveSpeakerYou, "You") \
    X(liveSpeakerUnclear, "Unclear") \
    X(liveShortcutsIntro, "These work even while Zoom, Meet or Teams is in front.") \
    X(liveShortcutF7, "Start or stop listening. Stop saves the session to History.") \
    X(liveShortcutF8, "Answer the interviewer's last line when no answer card appeared.") \
    X(liveShortcutF9, "Get a new answer for the latest question, on the same card.") \
    X(liveShortcutF10, "Hide or show the answer window. Listening carries on while it is hidden.") \
    X(liveShortcutsGotIt, "Got it") \
    X(liveCopyCode, "Copy") \
    X(liveCodeUnnamed, "code") \
    X(prepFileTypes, "PDF or text files (*.pdf *.txt)") \
    /* Interview prep panel */ \
    X(prepTitle, "Interview prep") \
    X(prepIntro, "Answers are tailored to this interview. Saved for next time.") \
    X(prepCompany, "Company") \
    X(prepRole, "Role") \
    X(prepRound, "Round") \
    X(prepRoundHr, "HR") \
    X(prepRoundTechnical, "Technical") \
    X(prepRoundManagerial, "Managerial") \
    X(prepRoundOther, "Other") \
    X(prepJobDescription, "Job description") \
    X(prepUpload, "Upload PDF or TXT") \
    X(prepRemoveJd, "Remove the job description") \
    X(prepPasteHint, "Or paste the job description here") \
    X(prepNoJd, "I don't have a job description") \
    X(prepJdHelps, "A job description helps a lot: answers get tailored to what this role asks for. Add it if you have one.") \
    X(prepVoiceProfile, "Profile audio is included (use my voice profile)") \
    X(prepVoiceProfileHint, "Tells your voice apart from the interviewer's; only the interviewer's questions get automatic answers.") \
    X(prepNoVoiceProfile, "No voice profile yet. Create one in Profile to tell your voice apart.") \
    X(prepStartHint, "Add a job description, or tick \"I don't have a job description\", to start listening.") \
    /* Coaching */ \
    X(coachReviewing, "Reviewing your answers…") \
    X(coachReviewReady, "Review ready") \
    X(coachOpen, "Open") \
    X(coachReportTitle, "Interview report") \
    X(coachNoMic, "Your microphone was not recorded in this session, so there is nothing to review.") \
    X(coachSoon, "Your answers will be reviewed shortly.") \
    X(coachReading, "Reading what you said…") \
    X(coachNoQuestions, "No questions were detected, so there is nothing to review.") \
    X(coachTopFixes, "Top things to fix") \
    X(coachRetry, "Retry") \
    X(coachStrongerAnswer, "A stronger answer") \
    /* Interview history */ \
    X(historyEmpty, "No sessions yet. Start listening on the Live page; each run is saved here.") \
    X(historyDelete, "Delete session") \
    X(historyDeleteTitle, "Delete this session?") \
    X(historyDeleteBody, "Its transcript, answers and notes are removed from this PC.") \
    X(historyCancel, "Cancel") \
    X(historyBack, "Back to history") \
    X(historyFullTranscript, "Full transcript") \
    X(historyNoQuestions, "No questions were detected in this session.") \
    X(historyNoAnswer, "No answer heard") \
    X(historySuggestedAnswer, "Tandiq's suggested answer") \
    X(historyNotesTitle, "AI call notes") \
    X(historyWritingNotes, "Writing notes…") \
    X(historyRewriteNotes, "Write notes again") \
    /* Practice home and key skills */ \
    X(practiceTodayTitle, "Today's practice") \
    X(practiceIntro, "A virtual interviewer asks questions on your technical skills. After each answer you get a score and the points you missed; at the end, what to prepare for tomorrow.") \
    X(practiceSessionLength, "Session length") \
    X(practiceStart, "Start today's session") \
    X(practiceNeedsResume, "Add your resume in Profile to start practising. Practice uses the technical skills found in it.") \
    X(practiceGoToProfile, "Go to Profile") \
    X(practiceKeySkillsIntro, "Star the skills you most want to improve. About 7 in 10 new questions will be on them.") \
    X(practiceAddKeySkillHint, "Add a key skill, e.g. Kubernetes") \
    X(practiceAdd, "Add") \
    X(practiceNoKeySkills, "No key skills yet. Open this to star the ones you want to focus on.") \
    X(practiceMakeKey, "Make this a key skill") \
    X(practiceRemoveKey, "Remove from key skills") \
    /* Practice session */ \
    X(practiceLoadingQuestion, "Getting your next question...") \
    X(practiceWritingReport, "Writing today's report...") \
    X(practiceBack, "Back to Practice") \
    X(practiceTimeUp, "Time's up - finish this one") \
    X(practiceEnd, "End") \
    X(practiceRetry, "Retry") \
    X(practiceSpeakHint, "Speak your answer; it appears here. You can edit it before Done (F8).") \
    X(practiceTypeHint, "Type your answer, as you would say it in the interview") \
    X(practiceChecking, "Checking your answer...") \
    X(practiceDone, "Done (F8)") \
    X(practiceSkip, "Skip") \
    X(practiceNext, "Next question (F8)") \
    X(practiceSeeReport, "See today's report (F8)") \
    X(practiceMicPreparing, "Getting the microphone ready - wait a moment") \
    X(practiceListening, "Listening - speak your answer") \
    X(practiceAddingLast, "Adding your last sentence...") \
    X(practiceReading, "Reading the question...") \
    X(practiceMicOff, "Microphone off") \
    X(practiceMicUnavailable, "Microphone not available") \
    X(practiceReadAloud, "Read questions aloud") \
    X(practiceStopReading, "Stop reading questions aloud") \
    X(practiceTypeInstead, "Type instead") \
    X(practiceWhatWasGood, "What was good") \
    X(practiceCouldCover, "You could also cover") \
    X(practiceReportTitle, "Today's report") \
    X(practiceBySkill, "By skill") \
    X(practiceWeakPoints, "Weak points") \
    X(practicePrepareTomorrow, "Prepare for tomorrow") \
    X(practiceKeyProgress, "Key skills progress") \
    X(practiceLevelUps, "Level ups") \
    X(practiceDayGone, "This practice day no longer exists.") \
    X(practiceGenerateReport, "Generate report") \
    X(practiceNoAnswer, "No answer") \
    X(practiceSkipped, "Skipped") \
    X(practiceHistoryEmpty, "No practice sessions yet. Start one from Practice.") \
    X(practiceNotFinished, "Not finished") \
    /* Topics to improve */ \
    X(topicsTitle, "Topics to improve") \
    X(topicsSessionLength, "Session length") \
    X(topicsStart, "Start interview on selected topics") \
    X(topicsSelectHint, "Select one or more topics to start.") \
    X(topicsAddHint, "Add a topic, e.g. System design") \
    X(topicsAdd, "Add") \
    X(topicsUndo, "Undo") \
    X(topicsEmptyTitle, "No topics yet") \
    X(topicsEmptyBody, "Add a topic above, or practise and topics with weak answers will appear here.") \
    X(topicsPractiseNow, "Practise now") \
    X(topicsNotPractised, "Not practised yet") \
    X(topicsRemove, "Remove topic") \
    X(topicsSourceMock, "Mock interview") \
    X(topicsSourcePractice, "Practice") \
    X(topicsSourceUser, "Added by you") \
    X(topicsNoteTitle, "Your weak topics: you are in charge of this list") \
    X(topicsNoteAdded, "A topic is added here when a Mock interview answer or a Practice answer scores below 6/10.") \
    X(topicsNoteYours, "Add any topic you want to work on, and remove a topic whenever you like. Nothing is removed automatically. A removed topic can be added again any time.") \
    X(topicsNoteLearned, "After 2 answers in a row at 8/10 or higher, the topic is marked as looking learned. Remove it then, or keep it if you still want more practice.") \
    X(topicsNoteSelect, "Select one or more topics and start an interview: the questions mix all the topics you selected.") \
    X(topicsNoteNew, "Questions are new every time, never ones you were asked before on that topic, so your score shows what you really know.") \
    /* Profile: resume, notes, skills, experience */ \
    X(profileResume, "Resume") \
    X(profileNoResume, "No resume yet. Upload a PDF so answers use your real experience.") \
    X(profileViewText, "View full text") \
    X(profileSkillsFound, "Skills found in your resume") \
    X(profileSkillsHint, "Found automatically from your resume. Open a group to see its skills; remove any you do not want answers to use.") \
    X(profileFindingSkills, "Finding your skills…") \
    X(profileUpload, "Upload resume (PDF)") \
    X(profileReplace, "Replace resume") \
    X(profileClose, "Close") \
    X(profileNotes, "Notes") \
    X(profileNotesHint, "Projects, achievements, salary expectations, anything answers should use") \
    X(profileSaveNotes, "Save notes") \
    X(profileNotesSaved, "Notes saved") \
    X(skillSearchHint, "Search your skills, or type one to add") \
    X(skillClearSearch, "Clear search") \
    X(skillNotFound, "Not in your skills yet.") \
    X(skillAdd, "Add skill") \
    X(skillUndo, "Undo") \
    X(profileExperience, "Years of experience") \
    X(profileExperienceHint, "Read from your resume; change it if it is wrong. Practice questions are pitched to it.") \
    X(profileYears, "yrs") \
    /* Stories */ \
    X(storyCardTitle, "My stories") \
    X(storyIntro, "True examples for \"tell me about a time...\" questions. The AI builds those answers only from what you write here.") \
    X(storyIdeas, "Ideas: a project you are proud of, a conflict, a failure and what you learned, a tight deadline, a time you led others.") \
    X(storyAdd, "Add a story") \
    X(storyDelete, "Delete story") \
    X(storyCancel, "Cancel") \
    X(storyEdit, "Edit story") \
    X(storyTitleLabel, "Title") \
    X(storyTitleHint, "What it shows, e.g. Conflict over a release deadline") \
    X(storySituation, "Situation") \
    X(storySituationHint, "Where and when; what was going on") \
    X(storyTask, "Task") \
    X(storyTaskHint, "What you had to achieve") \
    X(storyAction, "Action") \
    X(storyActionHint, "What you did, step by step") \
    X(storyResult, "Result") \
    X(storyResultHint, "What happened; numbers if you have them") \
    X(storySave, "Save story") \
    /* Listening card */ \
    X(listeningTitle, "Listening") \
    X(listeningIntro, "Tuned to your profile, so names from your skills, resume, stories and notes are heard correctly.") \
    X(listeningNoise, "Reduce background noise") \
    X(listeningNoiseHint, "Cleans your microphone of TV, fan and room noise (Practice and call reviews).") \
    X(listeningCloud, "Cloud speech recognition (Groq Whisper)") \
    X(listeningCloudHint, "Often better with names. Sends live audio to the cloud; falls back to on-device if it is busy or offline.") \
    X(listeningNoTerms, "Add skills or upload your resume to tune listening.") \
    /* Voice profile */ \
    X(voiceTitle, "Voice profile") \
    X(voiceIntro, "Lets the app tell your voice from the interviewer's, so only the interviewer's questions get automatic answers.") \
    X(voiceNoModel, "The speaker model is not installed (models/speaker), so a voice profile cannot be made.") \
    X(voiceNone, "No voice profile yet.") \
    X(voiceSaved, "Voice profile saved.") \
    X(voiceCreate, "Create voice profile") \
    X(voiceRerecord, "Re-record") \
    X(voiceDelete, "Delete") \
    X(voiceSensitivity, "Match sensitivity") \
    X(voiceLow, "Low") \
    X(voiceMedium, "Medium") \
    X(voiceHigh, "High") \
    X(voiceSensitivityHint, "Higher counts more of your lines as you (helps with a noisy mic); lower is stricter and leaves more lines unclear.") \
    X(voiceDeleteBody, "Delete your voice profile? Listening goes back to treating all call audio as the interviewer.") \
    X(voiceCancel, "Cancel") \
    X(voiceConsentTitle, "Your voiceprint is biometric data") \
    X(voiceConsentBody, "To make a voice profile, the app records you reading a short paragraph and turns it into a voiceprint: a set of numbers that describes how your voice sounds.\n\n• The voiceprint is made on this computer and stored encrypted on it, for this account only.\n• It is never uploaded or synced.\n• The recording is deleted as soon as the voiceprint is made.\n• You can delete the voice profile at any time here in Profile.") \
    X(voiceAgree, "I agree, start recording") \
    X(voiceReadAloud, "Read this aloud") \
    X(voiceReadHint, "Speak in your normal interview voice, about an arm's length from the mic. Keep reading until the bar is full (about 20-30 seconds of speech).") \
    X(voicePassage, "In my last project I worked closely with the business team to understand what they really needed. We broke the work into small pieces, agreed on clear priorities, and shipped something useful every two weeks. When a problem came up, I explained the trade-offs in simple words and suggested two or three options. Over time, this built trust with the stakeholders. I learned that listening carefully, keeping people informed, and testing early saves a lot of time later. Today I try to bring the same habits to every team I join.") \
    X(voiceMicLevel, "Mic level") \
    X(voiceTooQuietLive, "Too quiet: move closer to the mic or speak up.") \
    X(voiceTooLoudLive, "Too loud: move back from the mic a little.") \
    X(voiceGettingReady, "Getting ready…") \
    X(voiceDone, "Done") \
    X(voiceMaking, "Making your voiceprint…") \
    X(voiceTryAgain, "Try again") \
    X(voiceProblemQuiet, "The recording was too quiet. Move closer to the mic or speak up, then try again.") \
    X(voiceProblemNoisy, "There was too much background noise. Find a quieter spot (turn off the TV or fan), then try again.") \
    X(voiceProblemLoud, "The recording was too loud and distorted. Move back from the mic a little, then try again.") \
    X(voiceProblemVoices, "It sounded like more than one voice. Make sure only you are speaking, then try again.") \
    X(voiceProblemShort, "Not enough clear speech. Please read the whole paragraph without long pauses.")
// clang-format on
