/*
 * Filters a list of font families by the search text and hands the picked one to the text tool. A
 * search updates text, families and status in turn and signals only those that changed, so a
 * keystroke that leaves the result the same does not rebuild the view.
 */
#include "app/fonts/FontsScreenController.h"

#include "app/annotations/AnnotationControlsController.h"
#include "app/navigation/Navigator.h"
#include "core/AnalyticsEvents.h"
#include "core/ServiceRegistry.h"
#include "services/FontFamilyList.h"

namespace vellumo {

FontsScreenController::FontsScreenController(QObject *parent)
    : FontsScreenController(FontFamilyList::bundled(),
                            ServiceRegistry::instance().find<AnnotationControlsController>(), parent)
{
}

// The list is kept by reference and must outlive this object; the text tool may be null.
FontsScreenController::FontsScreenController(const FontFamilyList &list,
                                             AnnotationControlsController *textTool, QObject *parent)
    : QObject(parent)
    , m_list(list)
    , m_textTool(textTool)
    , m_families(list.names())
    , m_status(Status::Success)
{
}

void FontsScreenController::search(const QString &input)
{
    const QString text = input.left(MaxTextLength);
    AnalyticsEvents::logSearch(text);
    if (text != m_text) {
        m_text = text;
        emit textChanged();
    }
    QStringList found = m_list.matching(text);
    if (found != m_families) {
        m_families = std::move(found);
        emit familiesChanged();
    }
    const Status status = m_families.isEmpty() ? Status::Empty : Status::Success;
    if (status != m_status) {
        m_status = status;
        emit statusChanged();
    }
}

void FontsScreenController::pick(const QString &family)
{
    // A name the list does not hold is ignored and the page stays open.
    if (!m_list.find(family))
        return;
    if (m_textTool)
        m_textTool->fontPicked(family);
    Navigator::instance().back();
}

} // namespace vellumo
