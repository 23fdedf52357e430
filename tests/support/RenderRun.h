#pragma once

#include "Images.h"
#include "app/cli/RenderCommand.h"
#include "app/cli/RenderOptions.h"

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

// What the tests of `vellumo render` share: a private folder for the inputs and outputs of one test
// object, the options as the command line parses them, and a flat screenshot rendered.
class RenderRun {
public:
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Writes the bytes to `name` in the folder and returns its path.
    QString write(const QString &name, const QByteArray &bytes) const
    {
        const QString path = filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return path;
    }

    // A flat PNG picture written as `name`: by default a 400 x 200 screenshot in one saturated blue,
    // which the tests find again in the middle of the output.
    QString writeFlat(const QString &name, QSize size = QSize(400, 200), QColor color = flatBlue()) const
    {
        return write(name, pngBytes(size, color));
    }
    static QColor flatBlue() { return QColor(30, 90, 220); }

    // The options the arguments give; the default options where they do not parse (`error` says why).
    static vellumo::RenderOptions parse(const QStringList &args, QString *error = nullptr)
    {
        QString why;
        const auto options = vellumo::RenderOptions::parse(args, &why);
        if (error)
            *error = why;
        return options ? *options : vellumo::RenderOptions{};
    }

    struct Rendered {
        vellumo::RenderCommand::Result result;
        QImage image; // the output as written, null when nothing was written
    };
    // Renders the flat screenshot `input` (written by writeFlat) to `output` in the folder, with `args`
    // after the input and the output on the command line, as `vellumo render` renders one file without a
    // built-in photo or a watermark text, and reads the output back.
    Rendered renderFlat(const QString &input, const QString &output, const QStringList &args) const
    {
        const QString in = writeFlat(input), out = filePath(output);
        QFile::remove(out);
        const vellumo::RenderOptions options = parse(QStringList{in, "-o", out} + args);
        return {vellumo::RenderCommand::renderOne(in, out, options, {}, {}, QString(), 1), QImage(out)};
    }

private:
    QTemporaryDir m_dir;
};

} // namespace testsupport
