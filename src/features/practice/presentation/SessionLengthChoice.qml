pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.L10n
import Tandiq.Style

// "Session length" and one segment per offered length, the chosen one lit.
Column {
    id: choice

    required property list<int> lengths
    required property int minutes
    signal chosen(int minutes)

    spacing: AppTheme.spacingS

    function labels() {
        const texts = [];
        for (let i = 0; i < lengths.length; ++i) {
            texts.push(AppLocalizations.historyMinutes(lengths[i]));
        }
        return texts;
    }
    function indexOfMinutes() {
        for (let i = 0; i < lengths.length; ++i) {
            if (lengths[i] === minutes) {
                return i;
            }
        }
        return -1;
    }

    Label {
        text: AppLocalizations.practiceSessionLength
        font: AppTheme.titleMedium
    }
    SegmentedButton {
        objectName: "sessionLength"
        width: Math.min(choice.width, 360)
        model: choice.labels()
        currentIndex: choice.indexOfMinutes()
        onActivated: index => choice.chosen(choice.lengths[index])
    }
}
