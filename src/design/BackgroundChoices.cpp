/*
 * Turns choices of background tiles and chips into editor calls, and works out from the editor and
 * its session which of them show selected. The choose methods leave the selection members alone:
 * their setters change the design or the session, and the connected signals lead back to update(),
 * which alone writes those members. The session holds the preset colours and direction last
 * chosen, and update() shows them only while the design still agrees.
 */
#include "BackgroundChoices.h"

#include "AlignmentItems.h"
#include "EditorController.h"
#include "GradientColorSetItems.h"
#include "SolidColorItems.h"
#include "render/Alignment.h"

#include <QVariantMap>

namespace vellumo {

// The loop deduces one pointer type for its list, so the five editor signals must share a
// signature. The editor must not be null, as its session is used at once.
BackgroundChoices::BackgroundChoices(EditorController *editor, QObject *parent)
    : QObject(parent)
    , m_editor(editor)
{
    // The selection depends on these values only; one recomputation serves them all.
    for (auto signal : {&EditorController::backgroundTypeChanged, &EditorController::gradientColorsChanged,
                        &EditorController::linearAlignmentChanged, &EditorController::gradientTypeChanged,
                        &EditorController::radialCenterChanged})
        connect(editor, signal, this, &BackgroundChoices::update);
    connect(editor->session(), &EditorSession::gradientPresetColorsChanged, this, &BackgroundChoices::update);
    connect(editor->session(), &EditorSession::gradientDirectionChanged, this, &BackgroundChoices::update);
    // No signal has arrived yet, so the first selection is computed from the values already there.
    update();
}

QList<QColor> BackgroundChoices::solidColors() const
{
    const auto &items = SolidColorItems::items();
    return QList<QColor>(items.begin(), items.end());
}

QVariantList BackgroundChoices::gradientPresets() const
{
    QVariantList result;
    for (const auto &pair : GradientColorSetItems::items())
        result.append(QVariant::fromValue(QList<QColor>{pair[0], pair[1]}));
    return result;
}

QVariantList BackgroundChoices::alignmentItems() const
{
    QVariantList result;
    for (const DirectionItem &item : AlignmentItems::items()) {
        result.append(QVariantMap{{QStringLiteral("begin"), item.begin},
                                  {QStringLiteral("end"), item.end},
                                  {QStringLiteral("icon"), QString::fromLatin1(item.icon)},
                                  {QStringLiteral("tooltip"), QString::fromLatin1(item.endName)}});
    }
    return result;
}

void BackgroundChoices::chooseSolid(const QColor &color)
{
    m_editor->setBackgroundType(BackgroundType::Solid);
    m_editor->setSolidColor(color);
}

void BackgroundChoices::choosePreset(int index)
{
    const QList<QColor> colors = GradientColorSetItems::colors(index);
    if (colors.isEmpty())
        return;
    m_editor->setAutoGradient(false);
    // Between this call and the next the two colour lists can differ, and an update() that runs
    // then selects no preset; the next call makes them equal.
    m_editor->session()->setGradientPresetColors(colors);
    m_editor->setGradientColors(colors);
    m_editor->applyGradient();
}

void BackgroundChoices::chooseDirection(int index)
{
    if (index < 0 || index >= AlignmentItems::count)
        return;
    const DirectionItem &item = AlignmentItems::items()[size_t(index)];
    // For index 0 the line runs from bottomCenter to topCenter and the radial centre goes to
    // topCenter; the session keeps the 0 for update() to check.
    m_editor->session()->setGradientDirection(index);
    m_editor->setLinearAlignment({item.begin, item.end});
    m_editor->setRadialCenter(item.end);
    m_editor->applyGradient();
}

void BackgroundChoices::chooseCenter()
{
    // The session's direction stays as it was, so its chip can show again once the gradient is
    // linear.
    m_editor->setRadialCenter(Alignment::center);
    m_editor->applyGradient();
}

void BackgroundChoices::chooseRadialRadius(double percent)
{
    m_editor->setRadialRadius(percent);
    m_editor->applyGradient();
}

void BackgroundChoices::update()
{
    QList<int> presets;
    const QList<QColor> &colors = m_editor->gradientColors();
    if (m_editor->backgroundType() == BackgroundType::Gradient && !colors.isEmpty() &&
        colors == m_editor->session()->gradientPresetColors()) {
        const auto &items = GradientColorSetItems::items();
        // Whole lists are compared, so a gradient of three colours matches no pair.
        for (int i = 0; i < GradientColorSetItems::count; ++i) {
            const auto &pair = items[size_t(i)];
            if (colors == QList<QColor>{pair[0], pair[1]})
                presets.append(i);
        }
    }

    const bool center = m_editor->radialCenter() == Alignment::center;
    int direction = m_editor->session()->gradientDirection();
    if (direction >= 0 && direction < AlignmentItems::count) {
        // The stored index counts only while the linear ends are still this row's pair; other ends
        // give -1.
        const DirectionItem &item = AlignmentItems::items()[size_t(direction)];
        const QList<QPointF> pair{item.begin, item.end};
        // In radial mode the centre chip stands for the centre; no direction is chosen then.
        if (m_editor->linearAlignment() != pair ||
            (m_editor->gradientType() == GradientType::Radial && center))
            direction = -1;
    } else {
        direction = -1;
    }

    // Each member is stored before its signal goes out, so a handler that reads the property gets
    // the new value.
    if (presets != m_selectedPresets) {
        m_selectedPresets = presets;
        emit selectedPresetsChanged();
    }
    if (direction != m_selectedDirection) {
        m_selectedDirection = direction;
        emit selectedDirectionChanged();
    }
    if (center != m_centerSelected) {
        m_centerSelected = center;
        emit centerSelectedChanged();
    }
}

} // namespace vellumo
