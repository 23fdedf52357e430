import QtQuick
import QtQuick.Controls
import Vellumo

// The page of "/auth-callback" while the sign-in link is being completed.
Page {
    objectName: "authCallbackPage"
    Label {
        anchors.centerIn: parent
        text: Tr.t("authenticating", Tr.revision) + "..."
    }
}
