import QtQuick
import QtQuick.Controls

// A Switch that Enter and Return toggle as Space does, telling `toggled` as a click would.
Switch {
    id: control

    Keys.onReturnPressed: {
        control.toggle()
        control.toggled()
    }
    Keys.onEnterPressed: {
        control.toggle()
        control.toggled()
    }
}
