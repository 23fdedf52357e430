import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtTest
import Vellumo
import VellumoTest

// The device frame panel: the five group drop-downs and the "None" chip, the highlighted current device,
// None toggling, what an import and a reset do, and the slide-in on narrow windows.
Item {
    id: root
    width: 900
    height: 600

    Binding { target: Utils; property: "windowWidth"; value: root.width }

    Component {
        id: panelComponent
        DeviceFrameControls { width: 870 }
    }

    TestCase {
        name: "DeviceFrameControls"
        when: windowShown

        property var panel: null

        function init() {
            root.width = 900
            LayoutTestSupport.resetState()
            panel = createTemporaryObject(panelComponent, root)
            verify(panel)
        }

        function child(name) {
            const found = findChild(panel, name)
            verify(found, name)
            return found
        }

        function openMenu(group) {
            const dropdown = child("devices:" + group)
            mouseClick(dropdown)
            tryVerify(() => dropdown.menu.opened)
            return dropdown
        }

        function entry(dropdown, key) {
            for (let i = 0; i < dropdown.menu.count; ++i) {
                const item = dropdown.menu.itemAt(i)
                if (item.objectName === "device:" + key)
                    return item
            }
            fail("no entry " + key)
        }

        function closeMenu(dropdown) {
            dropdown.menu.close()
            tryVerify(() => !dropdown.menu.visible)
        }

        function test_rowOfFiveGroupsAndNone() {
            const names = ["devices:iOS", "devices:Android", "devices:Mac", "devices:Windows", "devices:Linux",
                           "noneChip"]
            let x = -1
            for (const name of names) {
                const item = child(name)
                const left = item.mapToItem(panel.contentItem, 0, 0).x
                verify(left > x, name)
                x = left + item.width
            }
            compare(child("noneChip").label, "None")
            compare(child("devices:iOS").ToolTip.text, "")
        }

        function test_everythingDisabledBeforeAnImport() {
            const names = ["devices:iOS", "devices:Android", "devices:Mac", "devices:Windows", "devices:Linux",
                           "noneChip"]
            for (const name of names)
                verify(!child(name).enabled, name)
            mouseClick(child("noneChip"))
            verify(!EditorController.deviceFrameEnabled)
            LayoutTestSupport.importPicture(800, 600)
            for (const name of names)
                verify(child(name).enabled, name)
        }

        function test_menusListTheGroupsDevices_data() {
            return [
                {tag: "iOS", count: 10, first: "iPhone 12 Mini", last: "iPad Pro (11\")"},
                {tag: "Android", count: 12, first: "Samsung Galaxy A50", last: "Large"},
                {tag: "Mac", count: 2, first: "MacBook Pro", last: "Large"},
                {tag: "Windows", count: 2, first: "Large", last: "Laptop"},
                {tag: "Linux", count: 2, first: "Large", last: "Laptop"},
            ]
        }
        function test_menusListTheGroupsDevices(data) {
            LayoutTestSupport.importPicture(800, 600)
            const dropdown = openMenu(data.tag)
            compare(dropdown.menu.count, data.count)
            compare(findChild(dropdown.menu.itemAt(0), "deviceName").text, data.first)
            compare(findChild(dropdown.menu.itemAt(data.count - 1), "deviceName").text, data.last)
            compare(dropdown.menu.itemAt(0).height, 30)
            closeMenu(dropdown)
        }

        function test_choosingShowsTheFrameAndHighlightsTheEntry() {
            LayoutTestSupport.importPicture(800, 600)
            verify(child("noneChip").selected)
            let android = openMenu("Android")
            mouseClick(entry(android, "samsung-galaxy-s20"))
            compare(EditorController.device, "samsung-galaxy-s20")
            verify(EditorController.deviceFrameEnabled)
            verify(!child("noneChip").selected)
            tryVerify(() => !android.menu.visible)

            android = openMenu("Android")
            const s20 = entry(android, "samsung-galaxy-s20")
            verify(s20.current)
            compare(findChild(s20, "deviceName").color, android.Material.primaryColor)
            verify(!entry(android, "samsung-galaxy-a50").current)
            closeMenu(android)
            // The iOS list highlights nothing, its default device included.
            const ios = openMenu("iOS")
            for (let i = 0; i < ios.menu.count; ++i)
                verify(!ios.menu.itemAt(i).current, ios.menu.itemAt(i).objectName)
            closeMenu(ios)
        }

        function test_genericDevicesOfOneNameAreDistinct() {
            LayoutTestSupport.importPicture(800, 600)
            const linux = openMenu("Linux")
            mouseClick(entry(linux, "linux/laptop"))
            compare(EditorController.device, "linux/laptop")
            const windows = openMenu("Windows")
            verify(!entry(windows, "windows/laptop").current)
            closeMenu(windows)
        }

        function test_noneTogglesTheLastDevice() {
            LayoutTestSupport.importPicture(800, 600)
            const mac = openMenu("Mac")
            mouseClick(entry(mac, "macbook-pro"))
            verify(EditorController.deviceFrameEnabled)
            mouseClick(child("noneChip"))
            verify(!EditorController.deviceFrameEnabled)
            verify(child("noneChip").selected)
            compare(EditorController.device, "macbook-pro")
            mouseClick(child("noneChip"))
            verify(EditorController.deviceFrameEnabled)
            compare(EditorController.device, "macbook-pro")
            verify(!child("noneChip").selected)
        }

        function test_importRemovesTheFrameAndKeepsTheDevice() {
            LayoutTestSupport.importPicture(800, 600)
            const ios = openMenu("iOS")
            mouseClick(entry(ios, "iphone-se"))
            verify(EditorController.deviceFrameEnabled)
            LayoutTestSupport.importPicture(640, 480)
            verify(!EditorController.deviceFrameEnabled)
            verify(child("noneChip").selected)
            compare(EditorController.device, "iphone-se")
            mouseClick(child("noneChip"))
            verify(EditorController.deviceFrameEnabled)
            compare(EditorController.device, "iphone-se")
        }

        function test_resetReturnsToNoFrameAndTheDefaultDevice() {
            LayoutTestSupport.importPicture(800, 600)
            const android = openMenu("Android")
            mouseClick(entry(android, "oneplus-8-pro"))
            EditorController.reset()
            verify(!EditorController.deviceFrameEnabled)
            compare(EditorController.device, "iphone-13-pro-max")
        }

        // The generic phones and tablets share their names; each entry says its kind.
        function test_entriesSayTheirKind() {
            LayoutTestSupport.importPicture(800, 600)
            const android = openMenu("Android")
            compare(findChild(entry(android, "android/phone/small"), "deviceKind").text, "Phone")
            compare(findChild(entry(android, "android/tablet/small"), "deviceKind").text, "Tablet")
            compare(findChild(entry(android, "android/phone/small"), "deviceName").text,
                    findChild(entry(android, "android/tablet/small"), "deviceName").text)
            closeMenu(android)
            const mac = openMenu("Mac")
            compare(findChild(entry(mac, "mac/large"), "deviceKind").text, "Monitor")
            closeMenu(mac)
        }

        // A landscape picture lays the phone on its side; the chip turns it upright and back, and the fit
        // chip shows the whole picture. A laptop has no way to turn.
        function test_orientationAndFit() {
            LayoutTestSupport.importPicture(800, 600)
            const orientation = child("orientationChip")
            const fit = child("fitChip")
            verify(!orientation.enabled)
            verify(!fit.enabled)
            const android = openMenu("Android")
            mouseClick(entry(android, "samsung-galaxy-s20"))
            verify(orientation.enabled)
            compare(orientation.label, "Landscape")
            compare(EditorController.deviceOrientation, DeviceOrientation.Auto)
            mouseClick(orientation)
            compare(orientation.label, "Portrait")
            compare(EditorController.deviceOrientation, DeviceOrientation.Portrait)
            mouseClick(orientation)
            compare(orientation.label, "Landscape")
            verify(!fit.selected)
            mouseClick(fit)
            verify(fit.selected)
            compare(EditorController.deviceFit, DeviceFit.Fit)
            mouseClick(fit)
            compare(EditorController.deviceFit, DeviceFit.Cover)
            const mac = openMenu("Mac")
            mouseClick(entry(mac, "macbook-pro"))
            verify(!orientation.enabled)
            verify(fit.enabled)
            // A portrait picture stands the phone upright by itself.
            LayoutTestSupport.importPicture(600, 900)
            mouseClick(child("noneChip"))
            const again = openMenu("Android")
            mouseClick(entry(again, "samsung-galaxy-s20"))
            compare(orientation.label, "Portrait")
        }

        function test_narrowWindows() {
            root.width = 500
            const narrow = createTemporaryObject(panelComponent, root, {width: 480})
            const cell = findChild(narrow, "devices:iOS").parent.parent
            verify(cell.animate)
            compare(cell.startOffset, Qt.point(50, 0))
            tryCompare(cell, "translationX", 0, 2000)
            LayoutTestSupport.importPicture(800, 600)
            const dropdown = findChild(narrow, "devices:iOS")
            mouseClick(dropdown)
            tryVerify(() => dropdown.menu.opened)
            compare(dropdown.menu.itemAt(0).height, 48)
            dropdown.menu.close()
            root.width = 900
            const wide = createTemporaryObject(panelComponent, root)
            verify(!findChild(wide, "devices:iOS").parent.parent.animate)
        }
    }
}
