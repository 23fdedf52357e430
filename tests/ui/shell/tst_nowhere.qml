import QtQuick
import QtQuick.Controls
import QtTest
import Vellumo
import VellumoTest

// Controls whose target is not configured (no links, no contact address, no sign-in back end, as a
// build without a deployment file has it) are off and say why; a mail that no mail client takes is
// offered for copying.
Item {
    id: root
    width: 1280
    height: 950

    Binding { target: Utils; property: "windowWidth"; value: root.width }

    Component {
        id: appComponent
        AppRoot { anchors.fill: parent }
    }

    TestCase {
        name: "LeadNowhere"
        when: windowShown

        property var app: null

        function init() {
            root.width = 1280
            TestSupport.resetState()
            TestSupport.setUrlsOpen(true)
            app = createTemporaryObject(appComponent, root)
            Navigator.toNamed("/", Utils.ReplaceAll)
            tryVerify(() => findChild(app, "mainScreen") !== null)
        }

        function cleanup() {
            if (app && app.routeDialog)
                Navigator.back()
            tryVerify(() => !app || app.routeDialog === null)
            TestSupport.resetState()
        }

        function open(route, objectName) {
            Utils.adaptiveRouteOpen(route)
            tryVerify(() => app.routeDialog !== null)
            let screen = null
            tryVerify(() => (screen = findChild(app.routeDialog.contentItem, objectName)) !== null)
            tryCompare(app.routeDialog, "opened", true)
            return screen
        }

        function shownTexts(item) {
            const texts = []
            const walk = node => {
                for (let i = 0; i < node.children.length; ++i) {
                    const child = node.children[i]
                    if (child instanceof Label && child.visible && child.text !== "")
                        texts.push(child.text)
                    walk(child)
                }
            }
            walk(item)
            return texts
        }

        // Hovering a control that is off shows why (the control itself gets no hover while disabled).
        function verifyExplained(control, reason, hover = true) {
            verify(!control.enabled, control.objectName)
            const tip = control.parent
            compare(tip.reason, reason)
            // Readers that cannot hover hear the same reason.
            compare(control.Accessible.description, reason)
            if (hover) {
                wait(50)
                mouseMove(control, control.width / 2 - 1, control.height / 2)
                mouseMove(control, control.width / 2, control.height / 2)
                tryVerify(() => tip.ToolTip.visible, 2000, control.objectName)
                mouseClick(control)
            }
            compare(tip.ToolTip.text, reason)
            compare(TestSupport.openedUrls(), [])
        }

        function test_aboutLinksWithoutAddressesAreOff() {
            const screen = open("/about", "aboutScreen")
            const list = findChild(screen, "aboutList")
            const reason = "Not available: no address is set up for this link"
            for (const id of ["website", "privacy", "terms", "twitter", "contributors"]) {
                let row = null
                tryVerify(() => (row = findChild(list, "aboutRow_" + id)) !== null, 2000, id)
                verify(shownTexts(row).indexOf(reason) >= 0, id + ": " + shownTexts(row))
                verifyExplained(row, reason)
            }
            // The licences need no address.
            const licenses = findChild(list, "aboutRow_licenses")
            verify(licenses.enabled)
            mouseClick(licenses)
            tryCompare(screen.pages, "depth", 2)
        }

        function test_watchDemoWithoutAddressIsOff() {
            const button = findChild(app, "watchDemoButton")
            verify(button && button.visible)
            // Below the test's window here (its bottom bar is taller than in the real one): no hover.
            verifyExplained(button, "No demo video is set up for this build", false)
        }

        function test_feedbackSendNeedsAnAddress() {
            const screen = open("/feedback", "feedbackScreen")
            verifyExplained(findChild(screen, "sendButton"), "Cannot send: no contact address is set up")
        }

        // A configured address but no mail client: the window says so and offers the message to copy.
        function test_feedbackMailThatNoClientTakes() {
            TestSupport.setContactAddresses("support@example.com", "issues@example.com")
            TestSupport.setUrlsOpen(false)
            const screen = open("/feedback", "feedbackScreen")
            const send = findChild(screen, "sendButton")
            verify(send.enabled)
            screen.messageField.text = "the export button does nothing here at all"
            mouseClick(findChild(screen, "star3"))
            mouseClick(send)
            const dialog = findChild(screen, "mailFailedDialog")
            tryCompare(dialog, "opened", true)
            compare(TestSupport.openedUrls().length, 1)
            verify(TestSupport.openedUrls()[0].startsWith("mailto:support@example.com?subject="))
            compare(findChild(dialog.contentItem, "mailFailedText").text,
                    "Your message could not be handed to a mail app. Copy it and send it yourself to support@example.com.")
            TestSupport.clearLog()
            mouseClick(findChild(dialog.footer, "copyMailButton"))
            tryCompare(dialog, "visible", false)
            const snack = findChild(app, "snackBar")
            tryCompare(snack, "opened", true)
            compare(snack.title, "Copied")
        }

        function test_signInWithoutBackEndIsOff() {
            verify(!SupabaseAuthService.configured)
            const screen = open("/settings", "settingsScreen")
            const section = findChild(screen, "accountSection")
            section.expanded = true
            waitForItemPolished(section)
            const row = findChild(section, "signInRow")
            const reason = "Sign-in is not available in this build: no sign-in service is set up"
            verify(shownTexts(row).indexOf(reason) >= 0, shownTexts(row))
            verifyExplained(row, reason)
            verify(!screen.signInDialog.opened)
        }

        function test_welcomePanelWithoutBackEndOffersOnlySkip() {
            TestSupport.setSignedIn(false)
            Navigator.toNamed("/welcome", Utils.ReplaceAll)
            let welcome = null
            tryVerify(() => (welcome = findChild(app, "welcomeScreen")) !== null)
            tryCompare(findChild(app, "pageStack"), "busy", false)
            mouseClick(findChild(welcome, "getStartedButton"))
            tryCompare(welcome.signInDialog, "opened", true)
            const panel = welcome.signInDialog.contentItem
            let unavailable = null
            tryVerify(() => (unavailable = findChild(panel, "signInUnavailable")) !== null)
            verify(unavailable.visible)
            compare(unavailable.text, "Sign-in is not available in this build: no sign-in service is set up")
            verify(!findChild(panel, "emailField").enabled)
            verify(!findChild(panel, "sendButton").enabled)
            verify(findChild(panel, "skipButton").enabled)
            welcome.signInDialog.close()
        }
    }
}
