#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QVariantList>

namespace vellumo {

class EditorController;

// What the colour and gradient panels choose, and which of their tiles and chips show selected. The
// tables they show (SolidColorItems, GradientColorSetItems, AlignmentItems) come from here too, so the
// panels only lay them out. Every choice writes the design through the EditorController it was given; the
// selection follows the design and the session.
class BackgroundChoices : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<QColor> solidColors READ solidColors CONSTANT FINAL)
    // Each entry: the preset's two colours.
    Q_PROPERTY(QVariantList gradientPresets READ gradientPresets CONSTANT FINAL)
    // Each entry: begin and end (points), icon (an icon ligature) and tooltip (the end's name).
    Q_PROPERTY(QVariantList alignmentItems READ alignmentItems CONSTANT FINAL)
    // The preset tiles that show selected: those with the colours of the applied preset, while the
    // background is that gradient (both copies of a repeated pair).
    Q_PROPERTY(QList<int> selectedPresets READ selectedPresets NOTIFY selectedPresetsChanged FINAL)
    // The direction chip that shows selected, or -1.
    Q_PROPERTY(int selectedDirection READ selectedDirection NOTIFY selectedDirectionChanged FINAL)
    // Whether the radial centre is the box's centre (the centre chip).
    Q_PROPERTY(bool centerSelected READ centerSelected NOTIFY centerSelectedChanged FINAL)

public:
    explicit BackgroundChoices(EditorController *editor, QObject *parent = nullptr);

    QList<QColor> solidColors() const;
    QVariantList gradientPresets() const;
    QVariantList alignmentItems() const;
    QList<int> selectedPresets() const { return m_selectedPresets; }
    int selectedDirection() const { return m_selectedDirection; }
    bool centerSelected() const { return m_centerSelected; }

    // A solid background of this colour.
    Q_INVOKABLE void chooseSolid(const QColor &color);
    // The preset's colours as the gradient, applied; the automatic gradient goes off. Nothing happens
    // for an index outside the table.
    Q_INVOKABLE void choosePreset(int index);
    // The direction item's pair as the linear gradient's ends and its end as the radial centre, applied.
    Q_INVOKABLE void chooseDirection(int index);
    // The radial centre in the middle of the box, applied.
    Q_INVOKABLE void chooseCenter();
    // The radial radius in percent, applied.
    Q_INVOKABLE void chooseRadialRadius(double percent);

signals:
    void selectedPresetsChanged();
    void selectedDirectionChanged();
    void centerSelectedChanged();

private:
    void update();

    EditorController *m_editor;
    QList<int> m_selectedPresets;
    int m_selectedDirection = -1;
    bool m_centerSelected = true;
};

} // namespace vellumo
