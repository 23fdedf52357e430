/*
 * Puts part of the session back to the defaults of a fresh Values by calling the setters, so a
 * signal goes out only for a value that really changes.
 */
#include "EditorSession.h"

namespace vellumo {

EditorSession::EditorSession(QObject *parent)
    : QObject(parent)
{
}

void EditorSession::reset()
{
    const Values fresh;
    setActiveTab(fresh.activeTab);
    setIsDragging(fresh.isDragging);
    setIsImporting(fresh.isImporting);
    setIsExporting(fresh.isExporting);
    setZoom(fresh.zoom);
    setCanvasSizeError(fresh.canvasSizeError);
    setGradientPresetColors(fresh.gradientPresetColors);
    setGradientDirection(fresh.gradientDirection);
}

} // namespace vellumo
