import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vellumo

// The root of the interface inside the window: the theme of the persisted settings (light and dark
// from one colour scheme), the page stack of the route table, secondary screens as dialogs over the
// editor on wide windows, and the overlay host of dialogs, snack bars and sheets.
Item {
    id: root

    readonly property alias stack: stack
    readonly property alias overlayHost: overlayHost
    property var routeDialog: null

    Material.theme: App.themeMode === "light" ? Material.Light : App.themeMode === "system" ? Material.System : Material.Dark
    Material.primary: Material.DeepPurple
    Material.accent: Material.DeepPurple

    // Ctrl+Q ends the application on every screen, also when closing the window only minimises it.
    Shortcut {
        sequences: [StandardKey.Quit]
        context: Qt.ApplicationShortcut
        onActivated: Qt.quit()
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
        routeDialog = routeDialogComponent.createObject(root, { route: page.route, screenComponent: pageComponent(page) })
        routeDialog.open()
    }

    function back() {
        if (routeDialog) {
            routeDialog.close()
        } else if (stack.depth > 1) {
            const route = stack.currentItem.route
            stack.pop()
            Navigator.closed(route)
        } else if (stack.currentItem && stack.currentItem.route !== App.initialRoute) {
            // A screen that replaced the editor goes back to it.
            const route = stack.currentItem.route
            Navigator.toNamed(App.initialRoute, Utils.ReplaceAll)
            Navigator.closed(route)
        }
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
        function onBackRequested() { root.back() }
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
                Navigator.closed(route)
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
}
