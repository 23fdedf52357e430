#pragma once

#include <QColor>
#include <QObject>
#include <QVariant>

namespace vellumo {

// The colour text rules for QML, registered as the singleton ColorText (`ColorText.parse("0xFF2196F3")`,
// `ColorText.tileLabel(c)`, ...) and the picker's clipboard, which QML cannot reach on its own. The rules
// themselves are ColorText's.
class ColorTextQml : public QObject {
    Q_OBJECT

public:
    explicit ColorTextQml(QObject *parent = nullptr);

    // The colour the text names, or undefined when it names none.
    Q_INVOKABLE QVariant parse(const QString &text) const;
    Q_INVOKABLE QString hexArgb(const QColor &color) const;
    Q_INVOKABLE QString clipboardText(const QColor &color) const;
    Q_INVOKABLE QString tileLabel(const QColor &color) const;
    Q_INVOKABLE QString tileTooltip(const QColor &color) const;
    // The ARGB value as a number (a QML number holds all 32 bits).
    Q_INVOKABLE double argb(const QColor &color) const;
    Q_INVOKABLE QString name(const QColor &color) const;
    // The name the picker shows, in the interface language: English keeps the web colour names
    // ("Dodger Blue"); the translation tables name the colour's family and how light it is ("Blau",
    // "Rot (dunkel)"), which every language can say. Pass Tr.revision so the text follows the language.
    Q_INVOKABLE QString shownName(const QColor &color, int revision = 0) const;
    Q_INVOKABLE QList<QColor> shades(const QColor &color) const;
    Q_INVOKABLE bool sameColor(const QColor &a, const QColor &b) const;

    // Puts "0xAARRGGBB" on the clipboard.
    Q_INVOKABLE void copy(const QColor &color) const;
    // The colour of the clipboard's text, or undefined when it holds none.
    Q_INVOKABLE QVariant paste() const;
    // The clipboard's text as it is, and a way to set it (for tests and the hex field's own use).
    Q_INVOKABLE QString clipboard() const;
    Q_INVOKABLE void setClipboard(const QString &text) const;
};

} // namespace vellumo
