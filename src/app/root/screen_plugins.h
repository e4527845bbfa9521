#pragma once

// Imports the static QML modules of the screens. Include it in exactly one
// source file of each program that shows them.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Tandiq_RootPlugin)
Q_IMPORT_QML_PLUGIN(Tandiq_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Tandiq_AuthPlugin)
Q_IMPORT_QML_PLUGIN(Tandiq_RouterPlugin)
Q_IMPORT_QML_PLUGIN(Tandiq_NavigationPlugin)
Q_IMPORT_QML_PLUGIN(Tandiq_PracticePlugin)
Q_IMPORT_QML_PLUGIN(Tandiq_ProfilePlugin)
Q_IMPORT_QML_PLUGIN(Tandiq_LiveAssistPlugin)
Q_IMPORT_QML_PLUGIN(Tandiq_CoachingPlugin)
Q_IMPORT_QML_PLUGIN(Tandiq_HistoryPlugin)
Q_IMPORT_QML_PLUGIN(Tandiq_ModePlugin)
Q_IMPORT_QML_PLUGIN(Tandiq_PanelsPlugin)
Q_IMPORT_QML_PLUGIN(Tandiq_UiPlugin)
Q_IMPORT_QML_PLUGIN(Tandiq_StylePlugin)
Q_IMPORT_QML_PLUGIN(Tandiq_L10nPlugin)
