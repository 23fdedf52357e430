import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vellumo

// The root of the interface inside the window: the theme of the persisted settings (light and dark
// from one colour scheme), the page stack of the route table, secondary screens as dialogs over the
// editor on wide windows, and the overlay host of dialogs, snack bars and sheets. Navigator decides what
// opens and what closes; this item carries it out.
Item {
    id: root

    readonly property alias stack: stack
    readonly property alias overlayHost: overlayHost
    readonly property alias lockCover: lockCover
    property var routeDialog: null

    Material.theme: Style.theme
    Material.primary: Style.primary
    Material.accent: Style.themed.Material.accent

    // Ctrl+Q ends the application on every screen, also when closing the window only minimises it.
    Shortcut {
        objectName: "quitShortcut"
        sequences: [Actions.quit.shortcut]
        context: Qt.ApplicationShortcut
        enabled: Actions.quit.enabled
        onActivated: Actions.quit.trigger()
    }

    function pageComponent(page) {
        if (page.url !== "")
            return Qt.createComponent(page.url)
        return page.screen === "WelcomeScreen" ? welcomePlaceholder : unavailableScreen
    }

    function showPage(page, method) {
        const properties = { route: page.route, screenComponent: pageComponent(page) }
        if (method === Utils.ReplaceAll || stack.depth === 0)
            stack.replace(null, routePage, properties)
        else if (method === Utils.ReplaceCurrent)
            stack.replace(stack.currentItem, routePage, properties)
        else
            stack.push(routePage, properties)
    }

    function showDialog(page) {
        if (routeDialog)
            routeDialog.close()
        routeDialog = routeDialogComponent.createObject(root, {
            route: page.route, number: page.dialog, screenComponent: pageComponent(page)
        })
        routeDialog.open()
    }

    // A root that goes away with its dialog still open (a rebuilt interface) closes it for the navigator.
    Component.onDestruction: {
        if (routeDialog)
            Navigator.dialogClosed(routeDialog.number)
    }

    Rectangle {
        anchors.fill: parent
        color: root.Material.backgroundColor
    }

    StackView {
        id: stack
        objectName: "pageStack"
        anchors.fill: parent
    }

    Connections {
        target: Navigator
        function onPageRequested(page, method) { root.showPage(page, method) }
        function onDialogRequested(page) { root.showDialog(page) }
        function onPopRequested() { stack.pop() }
        function onDialogCloseRequested() {
            if (root.routeDialog)
                root.routeDialog.close()
        }
    }

    Component {
        id: routePage
        Item {
            property string route
            property Component screenComponent
            objectName: "page:" + route
            Loader {
                anchors.fill: parent
                sourceComponent: parent.screenComponent
            }
        }
    }

    Component {
        id: routeDialogComponent
        RouteDialog {
            onClosed: {
                Navigator.dialogClosed(number)
                if (root.routeDialog === this)
                    root.routeDialog = null
                destroy()
            }
        }
    }

    Component {
        id: welcomePlaceholder
        WelcomePlaceholder {}
    }

    Component {
        id: unavailableScreen
        UnavailableScreen {}
    }

    OverlayHost {
        id: overlayHost
        anchors.fill: parent
    }

    FocusRing {}

    // The app lock covers everything, menus and sheets included, and keeps the keyboard to itself; the
    // pages and popups under it stay as they were, so unlocking returns to them. It steps aside only for
    // the page its "need help" opens. With the lock on it also covers the window while the window has
    // lost the focus, and it shows and goes without a transition: the click that brings the window back
    // must land on it, not on what it is about to cover.
    Popup {
        id: lockCover
        objectName: "lockCover"
        parent: Overlay.overlay
        x: 0
        y: 0
        z: 1000
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        padding: 0
        modal: true
        focus: true
        closePolicy: Popup.NoAutoClose
        visible: (Navigator.locked && Navigator.currentRoute === "/unlock") || AppLock.covered
        enter: Transition {}
        exit: Transition {}
        Overlay.modal: Rectangle {
            color: root.Material.backgroundColor
        }
        background: Rectangle {
            color: root.Material.backgroundColor
        }
        // The PIN field takes the keyboard as soon as the cover shows, whichever comes first: the cover's
        // opening or the screen's loading.
        function focusPin() {
            if (opened && lockLoader.item && lockLoader.item.pinField)
                lockLoader.item.pinField.forceActiveFocus()
        }
        onOpened: focusPin()
        contentItem: Loader {
            id: lockLoader
            active: lockCover.visible
            focus: true
            source: Navigator.componentUrl("UnlockScreen")
            onLoaded: lockCover.focusPin()
        }
    }
}
