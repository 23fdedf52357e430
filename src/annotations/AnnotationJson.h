#pragma once

#include "Annotation.h"

#include <QByteArray>
#include <QJsonArray>
#include <QString>

#include <optional>

namespace vellumo {

// The drawn objects as JSON, in canvas coordinates: the file of `vellumo render --annotations` and the
// annotations of a saved project. The document is an array of objects, drawn in array order:
//
//   {"kind": "arrow",                      freehand, line, arrow, double_arrow, rectangle, oval, text
//    "points": [[x, y], [x, y]],           freehand: 1 or more; text: 1 (top-left); others: 2
//    "paint": {"color": "#ffffc107", "width": 10, "fill": false},
//    "text": "Hello",                      text only
//    "textStyle": {"family": "Actor", "size": 20, "weight": 700, "italic": false, "color": "#ffffca28"},
//    "transform": {"x": 0, "y": 0, "rotation": 0, "scale": 1}}   rotation in radians
//
// "kind" and "points" are required; every other member may be left out and then takes the default
// shown. Colours are "#aarrggbb" or "#rrggbb". Object ids are not stored: reading numbers the objects
// from 1.
namespace AnnotationJson {
QJsonArray toArray(const AnnotationList &objects);
// Nothing, with `error` saying which object and member is wrong, when the array is not a valid list.
std::optional<AnnotationList> fromArray(const QJsonArray &array, QString *error);

QByteArray write(const AnnotationList &objects);
std::optional<AnnotationList> read(const QByteArray &json, QString *error);

// The names of the kinds as they are written.
QString kindName(AnnotationKind kind);
std::optional<AnnotationKind> kindFromName(const QString &name);
} // namespace AnnotationJson

} // namespace vellumo
