import QtQuick
import QtQuick.Controls
import QtTest
import Vellumo
import VellumoTest

// The contact form, the rating dialog, the About screen with its licences, the developer page and the
// consent panel, in the window's root as the user reaches them.
Item {
    id: root
    width: 1280
    height: 950

    Binding { target: Utils; property: "windowWidth"; value: root.width }

    Component {
        id: appComponent
        AppRoot { anchors.fill: parent }
    }

    Component {
        id: authComponent
        AuthWidget {}
    }

    TestCase {
        name: "FeedbackScreens"
        when: windowShown

        property var app: null

        function init() {
            root.width = 1280
            TestSupport.resetState()
            app = createTemporaryObject(appComponent, root)
            Navigator.toNamed("/", Utils.ReplaceAll)
            tryVerify(() => findChild(app, "mainScreen") !== null)
        }

        function cleanup() {
            if (app && app.routeDialog)
                Navigator.back()
            tryVerify(() => !app || app.routeDialog === null)
            TestSupport.setPlatform("")
        }

        function open(route, objectName) {
            Utils.adaptiveRouteOpen(route)
            tryVerify(() => app.routeDialog !== null)
            let screen = null
            tryVerify(() => (screen = findChild(app.routeDialog.contentItem, objectName)) !== null)
            return screen
        }

        function child(parent, objectName) {
            let found = null
            tryVerify(() => (found = findChild(parent, objectName)) !== null, 5000, objectName)
            return found
        }

        function test_feedbackForm() {
            TestSupport.setContactAddresses("support@example.com", "issues@example.com")
            const screen = open("/feedback", "feedbackScreen")
            compare(findChild(screen, "feedbackTitle").text, "Contact " + screen.controller.appName)
            tryVerify(() => screen.messageField.activeFocus)
            // Nothing is asked for before the user tries to send.
            verify(!findChild(screen, "ratingHint").visible)
            verify(!findChild(screen, "messageError").visible)
            // A Send without stars asks for them, in a dialog and under the stars.
            screen.messageField.text = "this message is long enough to send"
            mouseClick(findChild(screen, "sendButton"))
            let dialog = null
            tryVerify(() => (dialog = findChild(app.overlayHost, "simpleDialog")) !== null && dialog.opened)
            verify(findChild(screen, "ratingHint").visible)
            verify(!findChild(screen, "messageError").visible)
            dialog.close()
            tryVerify(() => findChild(app.overlayHost, "simpleDialog") === null)
            mouseClick(findChild(screen, "star4"))
            compare(screen.controller.rating, 4)
            verify(!findChild(screen, "ratingHint").visible)
            // Linux has no store review.
            verify(!findChild(screen, "reviewBlock").visible)
            // Too short: the field shows the error and nothing is sent.
            screen.messageField.text = "too short"
            mouseClick(findChild(screen, "sendButton"))
            compare(findChild(screen, "messageError").text, "Your feedback is too short")
            verify(findChild(screen, "messageError").visible)
        }

        function test_feedbackStoreBlockOnMac() {
            TestSupport.setPlatform("macos")
            const screen = open("/feedback", "feedbackScreen")
            mouseClick(findChild(screen, "star5"))
            verify(findChild(screen, "reviewBlock").visible)
        }

        function test_typeChoice() {
            const screen = open("/feedback", "feedbackScreen")
            const box = findChild(screen, "typeBox")
            compare(box.currentText, "Feedback")
            box.currentIndex = 2
            box.activated(2)
            compare(screen.controller.type, Utils.Issue)
        }

        function test_rateDialogButtons() {
            UIUtils.showPanelDialog("RateWidget", 400)
            let panel = null
            tryVerify(() => (panel = findChild(app.overlayHost, "rateWidget")) !== null)
            const submit = findChild(panel, "submitButton")
            verify(!submit.visible)
            mouseClick(findChild(panel, "star5"))
            tryVerify(() => submit.visible)
            verify(findChild(panel, "submitLabel").text.startsWith("Submit to Rate & Review"))
            mouseClick(findChild(panel, "star2"))
            compare(findChild(panel, "submitLabel").text, "Send Feedback")
            panel.reviewField.text = "meh"
            mouseClick(submit)
            compare(findChild(panel, "reviewError").text, "Your review is too short")
            keyClick(Qt.Key_Escape)
            tryVerify(() => findChild(app.overlayHost, "rateWidget") === null)
        }

        function rowIds(list) {
            const ids = []
            for (let i = 0; i < list.count; ++i)
                ids.push(list.model[i].id)
            return ids
        }

        function test_aboutRowsPerPlatform_data() {
            return [
                { tag: "linux", platform: "linux",
                  ids: ["version", "website", "privacy", "terms", "twitter", "contributors", "licenses"] },
                { tag: "android", platform: "android",
                  ids: ["version", "store", "website", "privacy", "terms", "share", "twitter", "contributors", "licenses"] },
                { tag: "macos", platform: "macos",
                  ids: ["version", "store", "website", "privacy", "terms", "twitter", "contributors", "licenses"] }
            ]
        }
        function test_aboutRowsPerPlatform(data) {
            TestSupport.setPlatform(data.platform)
            const screen = open("/about", "aboutScreen")
            const list = findChild(screen, "aboutList")
            compare(rowIds(list), data.ids)
        }

        function test_licencesPage() {
            const screen = open("/about", "aboutScreen")
            const list = findChild(screen, "aboutList")
            list.positionViewAtEnd()
            let row = null
            tryVerify(() => (row = findChild(list, "aboutRow_licenses")) !== null)
            mouseClick(row)
            let licenses = null
            tryVerify(() => (licenses = findChild(screen, "licensesList")) !== null)
            const names = licenses.model.map(entry => entry.name)
            for (const expected of ["Lato, Raleway, Actor", "Material Design Icons", "Qt", "OpenSSL", "zlib", "libdeflate"])
                verify(names.indexOf(expected) >= 0, expected)
            // Each entry shows its whole licence text.
            let entry = null
            tryVerify(() => (entry = findChild(licenses, "license_0")) !== null)
            tryCompare(screen.pages, "busy", false)
            mouseClick(entry)
            let body = null
            tryVerify(() => (body = findChild(screen, "licenseBody")) !== null)
            verify(body.text.indexOf("SIL OPEN FONT LICENSE") >= 0)
            // Back goes through the pages first.
            tryCompare(screen.pages, "busy", false)
            mouseClick(findChild(screen, "aboutBackButton"))
            tryCompare(screen.pages, "depth", 2)
            tryCompare(screen.pages, "busy", false)
            mouseClick(findChild(screen, "aboutBackButton"))
            tryCompare(screen.pages, "depth", 1)
            verify(app.routeDialog !== null)
        }

        function test_debugPage() {
            const screen = open("/debug", "debugScreen")
            Persistence.consented = true
            Persistence.skipAuth = true
            mouseClick(child(screen, "debugRow_resetConsent"))
            compare(Persistence.consented, false)
            mouseClick(child(screen, "debugRow_resetSkipAuth"))
            compare(Persistence.skipAuth, false)
            TestSupport.clearLog()
            mouseClick(child(screen, "debugRow_authUser"))
            verify(TestSupport.logLines.indexOf("DebugScreenController: user: null") >= 0)
            mouseClick(child(screen, "debugRow_canvas"))
            tryVerify(() => findChild(screen, "debugTestPage") !== null)
            tryCompare(screen.pages, "busy", false)
            mouseClick(child(screen, "debugFloatingButton"))
            tryCompare(screen.pages, "depth", 1)
            tryCompare(screen.pages, "busy", false)
            mouseClick(child(screen, "debugRow_rateDialog"))
            tryVerify(() => findChild(app.overlayHost, "rateWidget") !== null)
            keyClick(Qt.Key_Escape)
            tryVerify(() => findChild(app.overlayHost, "rateWidget") === null)
            Persistence.skipAuth = true
        }

        // macOS asks once, before the first skip; "Continue" closes the panel and records the consent.
        function test_consentOnceOnMac() {
            TestSupport.setPlatform("macos")
            Persistence.consented = false
            Persistence.crashReporting = false
            let panel = createTemporaryObject(authComponent, root)
            mouseClick(findChild(panel, "skipButton"))
            let consent = null
            tryVerify(() => (consent = findChild(panel, "consentWidget")) !== null && consent.visible)
            const crash = findChild(consent, "crashReportingSwitch")
            verify(!crash.checked)
            mouseClick(crash)
            compare(Persistence.crashReporting, true)
            mouseClick(findChild(consent, "continueButton"))
            tryCompare(Persistence, "consented", true)
            tryVerify(() => !consent.visible)
            panel.destroy()
            Navigator.toNamed("/", Utils.ReplaceAll)
            panel = createTemporaryObject(authComponent, root)
            mouseClick(findChild(panel, "skipButton"))
            wait(100)
            const again = findChild(panel, "consentWidget")
            verify(again === null || !again.visible)
            Persistence.crashReporting = true
        }
    }
}
