pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Style

// The small dim button that shows or hides the transcript pane.
IconButton {
    objectName: "transcriptToggle"
    iconSize: 20
    padding: AppTheme.spacingXs
}
