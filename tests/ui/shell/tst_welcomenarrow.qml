import QtQuick
import QtQuick.Controls
import QtTest
import Vellumo
import VellumoTest

// The welcome screen of a new user on a narrow window (420 x 800) and on the wide ones: everything, the
// agreement links included, inside the window without scrolling, and the carousel's slide in its middle.
Item {
    id: root
    width: 420
    height: 800

    Binding { target: Utils; property: "windowWidth"; value: root.width }

    Component {
        id: appComponent
        AppRoot { anchors.fill: parent }
    }

    TestCase {
        name: "WelcomeNarrow"
        when: windowShown

        property var app: null

        function init() {
            TestSupport.resetState()
            TestSupport.setSignedIn(false)
        }

        function cleanup() {
            Tr.languages.choose(0)
            root.width = 420
            root.height = 800
        }

        function openWelcome() {
            app = createTemporaryObject(appComponent, root)
            Navigator.toNamed("/welcome", Utils.ReplaceAll)
            let screen = null
            tryVerify(() => (screen = findChild(app, "welcomeScreen")) !== null)
            tryCompare(findChild(app, "pageStack"), "busy", false)
            waitForItemPolished(findChild(screen, "welcomeContent"))
            return screen
        }

        function inside(item) {
            const box = item.mapToItem(root, 0, 0)
            return box.x >= 0 && box.y >= 0 && box.x + item.width <= root.width + 0.5
                   && box.y + item.height <= root.height + 0.5
        }

        function test_allInsideTheWindow_data() {
            return [
                { tag: "420x800 en", width: 420, height: 800, language: 0 },
                { tag: "420x800 de", width: 420, height: 800, language: 2 },
                { tag: "1280x850 en", width: 1280, height: 850, language: 0 },
                { tag: "1000x700 de", width: 1000, height: 700, language: 2 }
            ]
        }
        function test_allInsideTheWindow(data) {
            root.width = data.width
            root.height = data.height
            Tr.languages.choose(data.language)
            const screen = openWelcome()
            for (const name of ["termsButton", "privacyButton", "getStartedButton", "slogan", "welcomeCarousel"]) {
                const item = findChild(screen, name)
                verify(item && item.visible, name)
                verify(inside(item), name + " at " + item.mapToItem(root, 0, 0) + " " + item.width + "x" + item.height)
            }
            const terms = findChild(screen, "termsButton")
            const privacy = findChild(screen, "privacyButton")
            // Not cut: as wide and high as their texts ask.
            verify(terms.width >= terms.implicitWidth - 0.5, terms.width + " < " + terms.implicitWidth)
            verify(privacy.width >= privacy.implicitWidth - 0.5, privacy.width + " < " + privacy.implicitWidth)
            verify(privacy.height >= privacy.implicitHeight - 0.5)
            // Without addresses in the configuration the links are off, saying why.
            verify(!terms.enabled && !privacy.enabled)
            compare(terms.parent.reason, Tr.t("link_not_configured"))
            verify(terms.parent.reason !== "")
            // Nothing to scroll for.
            const flick = findChild(screen, "welcomeFlick")
            compare(flick.contentHeight, flick.height)
        }

        // The slide shown first sits in the carousel's middle, also after the window narrows.
        function test_firstSlideCentred_data() {
            return [{ tag: "narrow", start: 420, end: 420 }, { tag: "narrowed", start: 1280, end: 420 }]
        }
        function test_firstSlideCentred(data) {
            root.width = data.start
            const screen = openWelcome()
            const carousel = findChild(screen, "welcomeCarousel")
            carousel.autoPlay = false
            root.width = data.end
            waitForItemPolished(carousel)
            wait(50)
            const slide = carousel.currentItem
            verify(slide)
            compare(slide.objectName, "slide:twitter")
            const centre = slide.mapToItem(carousel, slide.width / 2, slide.height / 2)
            fuzzyCompare(centre.x, carousel.width / 2, 1)
            fuzzyCompare(centre.y, carousel.height / 2, 1)
            verify(slide.width <= carousel.width)
        }
    }
}
