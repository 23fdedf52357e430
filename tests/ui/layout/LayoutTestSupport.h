#pragma once

#include "QmlLogLines.h"

// What the QML tests of the layout panels need from C++: a real import of a picture of a given size (the
// same design an import makes, with a solid background), the empty editor again, and the log lines.
class LayoutTestSupport : public testsupport::QmlLogLines {
    Q_OBJECT

public:
    using QmlLogLines::QmlLogLines;

    // Imports a width x height picture (left half red, right half blue) and gives it a background.
    Q_INVOKABLE void importPicture(int width, int height);
    // The editor as at start: reset, no media, default zoom.
    Q_INVOKABLE void resetState();
};
