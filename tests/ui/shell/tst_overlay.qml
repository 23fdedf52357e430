import QtQuick
import QtQuick.Controls
import QtTest
import Vellumo
import VellumoTest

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
        name: "OverlayAndNavigation"
        when: windowShown

        property var app: null

        function init() {
            TestSupport.resetState()
            app = createTemporaryObject(appComponent, root)
            Navigator.toNamed("/", Utils.ReplaceAll)
            tryVerify(() => findChild(app, "mainScreen") !== null)
        }

        function cleanup() {
            root.width = 1280
        }

        function test_snackBarPosition_data() {
            return [
                { tag: "narrow: bottom", width: 420, atTop: false },
                { tag: "wide: top", width: 1280, atTop: true },
            ]
        }
        function test_snackBarPosition(data) {
            root.width = data.width
            UIUtils.showSnackBar("Saved", "Export", "info", 2)
            const bar = app.overlayHost.snackBar
            tryCompare(bar, "opened", true)
            compare(findChild(bar.contentItem, "snackTitle").text, "Export")
            compare(findChild(bar.contentItem, "snackMessage").text, "Saved")
            if (data.atTop)
                verify(bar.y + bar.height < root.height / 2, "y " + bar.y)
            else
                verify(bar.y > root.height / 2, "y " + bar.y)
            // Gone after its seconds.
            tryCompare(bar, "visible", false, 4000)
        }

        function test_adaptiveOpeningAsDialogOnWideWindows() {
            const stack = findChild(app, "pageStack")
            const depth = stack.depth
            TestSupport.setSignedIn(false) // the guard does not run for dialogs
            Utils.adaptiveRouteOpen("/settings")
            tryVerify(() => app.routeDialog !== null)
            const dialog = app.routeDialog
            tryCompare(dialog, "opened", true)
            compare(dialog.route, "/settings")
            compare(dialog.width, 600)
            compare(dialog.height, 900)
            compare(dialog.background.radius, 10)
            compare(stack.depth, depth)
            verify(findChild(app, "mainScreen").visible) // the editor stays under the dialog
            Navigator.back()
            tryVerify(() => app.routeDialog === null)
        }

        function test_adaptiveOpeningAsPageOnNarrowWindows() {
            root.width = 700
            const stack = findChild(app, "pageStack")
            const depth = stack.depth
            Utils.adaptiveRouteOpen("/settings")
            tryCompare(stack, "depth", depth + 1)
            compare(stack.currentItem.route, "/settings")
            compare(app.routeDialog, null)
            Navigator.back()
            tryCompare(stack, "depth", depth)
        }

        function test_narrowOpeningRunsTheGuard() {
            root.width = 700
            TestSupport.setSignedIn(false)
            Utils.adaptiveRouteOpen("/about", Utils.ReplaceCurrent)
            tryCompare(findChild(app, "pageStack").currentItem, "route", "/welcome")
        }

        function test_unknownRoute() {
            Navigator.toNamed("/no-such-screen")
            tryVerify(() => findChild(app, "unknownScreen") !== null)
            const screen = findChild(app, "unknownScreen")
            compare(findChild(screen, "unknownTitle").text, "Unknown Route")
            compare(findChild(screen, "unknownBody").text, "You're in the wrong route.")
        }

        function test_authCallbackPage() {
            Navigator.toNamed("/auth-callback#access_token=x")
            tryVerify(() => findChild(app, "authCallbackPage") !== null)
        }

        function test_simpleDialogClosesAndReportsBack() {
            const id = UIUtils.showSimpleDialog("Vellumo Demo", "Press the okay button to run the demo", "Start")
            let finished = -1
            UIUtils.dialogFinished.connect(done => finished = done)
            const dialog = app.overlayHost.dialogs[id]
            verify(dialog)
            tryCompare(dialog, "opened", true)
            compare(dialog.title, "Vellumo Demo")
            compare(findChild(dialog.header, "dialogTitle").text, "Vellumo Demo")
            const close = findChild(dialog.footer, "closeButton")
            compare(close.text, "Start")
            mouseClick(close)
            tryVerify(() => finished === id)
        }
    }
}
