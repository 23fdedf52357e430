import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vellumo

// Five whole stars in a row, 40 each with 4 of padding either side, filled in the theme's primary
// colour; under them, while nothing is chosen and the form asks for it (`asking`), the hint asking for
// a rating. A choice reports through rated (the caller writes its controller's rating).
ColumnLayout {
    id: root

    property real rating: 0
    // The rating dialog, which is there to ask, asks at once; the contact form only after a Send.
    property bool asking: true
    signal rated(real value)

    spacing: 10

    Row {
        objectName: "starRow"
        Repeater {
            model: 5
            ToolButton {
                id: star
                required property int index
                objectName: "star" + (index + 1)
                width: 48
                height: 48
                padding: 0
                focusPolicy: Qt.StrongFocus
                Accessible.name: (index + 1) + " stars"
                contentItem: Icon {
                    name: star.index < root.rating ? "star" : "star_border"
                    size: 40
                    color: star.index < root.rating ? star.Material.primaryColor : star.Material.hintTextColor
                }
                onClicked: root.rated(index + 1)
            }
        }
    }

    Label {
        objectName: "ratingHint"
        visible: root.rating === 0 && root.asking
        text: Tr.t("please_give_rating", Tr.revision)
        color: Style.ratingHint
        font.pixelSize: 11
    }
}
