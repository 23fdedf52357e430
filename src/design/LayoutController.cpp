/*
 * Turns what the panels send into changes on the editor and its session, and the fixed tables into
 * lists of maps that QML can read. Canvas input takes two paths: a typed size goes through
 * DimensionRules and ends in either an error text or a new canvas, while a ratio chip goes through
 * resizeCanvas. The field texts live in the session and the design values in the editor, so
 * several methods write both. Nothing is cached here: each call reads the current state again.
 */
#include "LayoutController.h"

#include "design/DimensionRules.h"
#include "design/EditorController.h"
#include "design/MediaAlignmentItems.h"
#include "design/RatioItems.h"
#include "design/SizeItems.h"
#include "design/WatermarkAlignmentItems.h"

#include <QVariantMap>

#include <cmath>
#include <cstdlib>
#include <span>

namespace vellumo {

namespace {

QVariantList alignmentList(std::span<const AlignmentItem> items)
{
    QVariantList list;
    for (const AlignmentItem &item : items) {
        list.append(QVariantMap{{QStringLiteral("name"), QLatin1String(item.name)},
                                {QStringLiteral("icon"), QLatin1String(item.icon)},
                                {QStringLiteral("alignment"), item.alignment}});
    }
    return list;
}

} // namespace

// The editor is held as a plain pointer and used without a null check, so it has to outlive this
// object's use of it.
LayoutController::LayoutController(EditorController *editor, QObject *parent)
    : QObject(parent)
    , m_editor(editor)
{
    // The configured text arrives together with the label's text (and again at every reset).
    connect(m_editor, &EditorController::watermarkTextChanged, this, &LayoutController::watermarkHintChanged);
}

QString LayoutController::watermarkHint() const
{
    return m_editor->configuredWatermarkText();
}

QVariantList LayoutController::ratioItems() const
{
    QVariantList list;
    for (const RatioItem &item : vellumo::ratioItems) {
        list.append(QVariantMap{{QStringLiteral("name"), QLatin1String(item.name)},
                                {QStringLiteral("width"), item.width},
                                {QStringLiteral("height"), item.height}});
    }
    return list;
}

QVariantList LayoutController::sizeGroups() const
{
    QVariantList groups;
    for (const SizeGroup &group : SizeItems::groups()) {
        QVariantList items;
        for (const SizeItem &item : group.items) {
            items.append(QVariantMap{{QStringLiteral("id"), QLatin1String(item.id)},
                                     {QStringLiteral("name"), QLatin1String(item.name)},
                                     {QStringLiteral("width"), item.width},
                                     {QStringLiteral("height"), item.height}});
        }
        groups.append(QVariantMap{{QStringLiteral("name"), QLatin1String(group.name)},
                                  {QStringLiteral("items"), items}});
    }
    return groups;
}

QVariantList LayoutController::mediaAlignmentItems() const
{
    return alignmentList(vellumo::mediaAlignmentItems);
}

QVariantList LayoutController::watermarkAlignmentItems() const
{
    return alignmentList(vellumo::watermarkAlignmentItems);
}

QString LayoutController::digitsOnly(const QString &text) const
{
    return DimensionRules::digitsOnly(text);
}

void LayoutController::submitWidth(const QString &text)
{
    applySubmit(text, true);
}

void LayoutController::submitHeight(const QString &text)
{
    applySubmit(text, false);
}

void LayoutController::applySubmit(const QString &text, bool isWidth)
{
    m_fieldConsole.info(QStringLiteral("submitted: ") + text);
    EditorSession *session = m_editor->session();
    // The typed side is paired with the text now in the other field, not with the canvas's own
    // side, so an edit there that was not submitted yet counts too.
    const DimensionRules::Outcome outcome =
        isWidth ? DimensionRules::submitWidth(text, session->canvasHeightController())
                : DimensionRules::submitHeight(text, session->canvasWidthController());
    if (outcome.ratio != 0)
        m_formConsole.info(QStringLiteral("ratio: ") + QString::number(outcome.ratio));
    // An error leaves the canvas as it was; only the message changes.
    if (outcome.error != DimensionRules::Error::None) {
        session->setCanvasSizeError(DimensionRules::message(outcome.error));
        return;
    }
    // The typed numbers are the size as they are: the fields keep their texts and no ratio reading of
    // small values applies (unlike resizeCanvas).
    session->setCanvasSizeError(QString());
    m_editor->setCanvasSize(outcome.size);
}

void LayoutController::applyRatio(double width, double height)
{
    const std::optional<double> typed = DimensionRules::parse(m_editor->session()->canvasWidthController());
    // An empty field on a canvas 1066.67 wide keeps 1066, and so does a field holding 0.
    const double keep = typed && *typed >= 1 ? *typed : std::trunc(m_editor->canvasSize().width());
    m_editor->resizeCanvas(QSizeF(width, height), keep);
}

bool LayoutController::ratioMatches(const QSizeF &canvas, double width, double height)
{
    // A zero height has no ratio and matches no chip; without this test the division would give
    // infinity or NaN.
    if (canvas.height() == 0 || height == 0)
        return false;
    // Exact comparison works because equal ratios round to the same double: 1920 x 1080 matches 16
    // : 9, while 1366 x 768 (about 1.779) does not.
    return canvas.width() / canvas.height() == width / height;
}

bool LayoutController::sizeMatches(const QSizeF &canvas, double width, double height)
{
    return canvas.width() == width && canvas.height() == height;
}

bool LayoutController::sameAlignment(const QPointF &a, const QPointF &b)
{
    return a.x() == b.x() && a.y() == b.y();
}

// Only the leading side is made whole; the derived one may keep a fraction. An image of 900 x 1600
// gives 1200 x 1600, one of 1601 x 900 gives 1601 x 1200.75. A square takes the landscape branch.
QSizeF LayoutController::importCanvasSize(const QSizeF &media)
{
    // The fields show whole numbers: the side the image sets is kept whole, as the dimension form's
    // ratio chips keep the width the field shows.
    if (media.height() > media.width()) {
        const double height = std::trunc(media.height());
        return {height * 3.0 / 4.0, height};
    }
    const double width = std::trunc(media.width());
    return {width, width * 3.0 / 4.0};
}

// The canvas is set first so that the fields are rewritten for the new size; an error left by an
// earlier submit no longer applies to them.
void LayoutController::applyImportCanvas()
{
    m_editor->setCanvasSize(importCanvasSize(m_editor->mediaSize()));
    m_editor->updateDimensionFields();
    m_editor->session()->setCanvasSizeError(QString());
}

void LayoutController::turnMedia(int quarterTurns)
{
    if (quarterTurns == 0)
        return;
    m_editor->setMediaQuarterTurns(m_editor->mediaQuarterTurns() + quarterTurns);
    // The remainder of a negative number is negative in C++, so without abs a turn of -1 would not
    // swap the sides. Only the turns added now count, as the stored size already reflects the
    // earlier ones.
    if (std::abs(quarterTurns) % 2 == 1)
        m_editor->setMediaSize(m_editor->mediaSize().transposed());
}

QString LayoutController::setWatermarkFieldText(const QString &text)
{
    // The limit counts UTF-16 units, so a character outside the basic plane, such as most emoji,
    // uses two of the 50.
    const QString kept = text.left(maxWatermarkLength);
    m_editor->session()->setWatermarkTextController(kept);
    m_editor->setWatermarkText(kept);
    return kept;
}

} // namespace vellumo
