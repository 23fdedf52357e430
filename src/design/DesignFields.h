#pragma once

#include "render/Design.h"
#include "render/DesignRanges.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <optional>
#include <span>

namespace vellumo {

// Every field of a Design by the name it has as a property of the editor, with how it is written to
// JSON and read back. Presets and project files are written from this one table, so a field added to
// Design without a row here is caught by the test that compares the table with the editor's properties.
class DesignFields {
public:
    enum class Kind {
        Image, // the image itself and what belongs to it alone: never part of a preset
        Style, // everything else: what a preset holds
    };

    struct Field {
        const char *name;
        Kind kind;
        bool bytes; // a picture's bytes: a project keeps them as a file of its own, not in the JSON
        // The range of its numbers (DesignRanges), for fields that hold numbers.
        std::optional<NumberRange> range;
        std::function<QJsonValue(const Design &)> write;
        enum class Read { Ok, Damaged, OutOfRange };
        // Anything but Ok leaves the design unchanged: the value has the wrong type, or a number of it
        // lies outside `range`.
        std::function<Read(const QJsonValue &, Design &)> read;
        std::function<void(const Design &from, Design &to)> copy;
        std::function<bool(const Design &, const Design &)> equal;
    };

    static std::span<const Field> table();
    static const Field *find(const QString &name);

    // Writes the fields of the given kind (both when `kind` is empty) into one object; bytes fields are
    // left out when `withBytes` is false.
    static QJsonObject write(const Design &design, std::optional<Kind> kind, bool withBytes);
    // Reads the fields of the given kind that the object holds into `design`; a field the object does not
    // hold keeps its value (files written before the field existed), except the device's orientation,
    // which is portrait for such files (their devices always stood upright); keys that are no field are
    // ignored.
    // Returns false with the first bad field's name in `error` and leaves `design` unchanged.
    static bool read(const QJsonObject &object, std::optional<Kind> kind, Design *design, QString *error);
    // Copies the fields of one kind from one design to another.
    static void copy(const Design &from, Design &to, Kind kind);
};

} // namespace vellumo
