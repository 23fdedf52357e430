/*
 * Holds the static data the window is built from: the components with their QML files, the bottom
 * bar's tabs, the side menu's sections and the resource root. Each list is a function-local
 * static, built on its first call and never changed afterwards, so the references and row pointers
 * handed out stay valid until the program ends. Tabs and sections name their panel by a string
 * that has to match a component row exactly; nothing in this code checks the match at compile
 * time.
 */
#include "app/navigation/ScreenTable.h"

namespace vellumo {

namespace {

// Makes the row of a finished component. The file is given relative to moduleRoot, and both
// strings must be Latin-1 because they are read through QLatin1String.
ScreenTable::Component built(const char *name, const char *file)
{
    return {QLatin1String(name), QLatin1String(file)};
}

// Listed so that the route, tab or section that names it is known; until its area provides the file the
// window shows the not-available page (a screen) or leaves the place empty (a panel).
[[maybe_unused]] ScreenTable::Component notBuiltYet(const char *name)
{
    // The empty file is what makes Component::built() answer false.
    return {QLatin1String(name), QString()};
}

} // namespace

// Ends in a slash, so a row's file can follow directly: "shell/MainScreen.qml" gives
// ":/qt/qml/Vellumo/shell/MainScreen.qml".
const QString ScreenTable::moduleRoot = QStringLiteral(":/qt/qml/Vellumo/");

const QList<ScreenTable::Component> &ScreenTable::components()
{
    static const QList<Component> table{
        // Screens of the route table.
        built("MainScreen", "shell/MainScreen.qml"),
        built("FontsScreen", "fonts/FontsScreen.qml"),
        built("WelcomeScreen", "welcome/WelcomeScreen.qml"),
        built("AuthCallbackPage", "shell/AuthCallbackPage.qml"),
        built("UnlockScreen", "lock/UnlockScreen.qml"),
        built("SettingsScreen", "settings/SettingsScreen.qml"),
        built("AboutScreen", "about/AboutScreen.qml"),
        built("FeedbackScreen", "feedback/FeedbackScreen.qml"),
        built("DebugScreen", "about/DebugScreen.qml"),
        built("UnknownScreen", "shell/UnknownScreen.qml"),
        // Parts of screens provided by other areas.
        built("Editor", "editor/Editor.qml"),
        built("ImportWidget", "media/ImportWidget.qml"),
        built("ConsentWidget", "feedback/ConsentWidget.qml"),
        built("RateWidget", "feedback/RateWidget.qml"),
        // Control panels of the bottom bar, the adjustments sheet and the side menu.
        built("ImageControls", "background/ImageControls.qml"),
        built("GradientControls", "background/GradientControls.qml"),
        built("SolidControls", "background/SolidControls.qml"),
        built("FilterControls", "layout/FilterControls.qml"),
        built("AnnotationControls", "annotations/AnnotationControls.qml"),
        built("DeviceFrameControls", "devices/DeviceFrameControls.qml"),
        built("MediaControls", "layout/MediaControls.qml"),
        built("CanvasControls", "layout/CanvasControls.qml"),
        built("BackgroundControls", "background/BackgroundControls.qml"),
        built("WatermarkControls", "layout/WatermarkControls.qml"),
        built("PresetControls", "presets/PresetControls.qml"),
    };
    return table;
}

// Scans the table from the top and compares names with case, so "MainScreen" is found and
// "mainscreen" gives nullptr.
const ScreenTable::Component *ScreenTable::find(const QString &name)
{
    for (const Component &component : components()) {
        if (component.name == name)
            return &component;
    }
    return nullptr;
}

const QList<ScreenTable::Tab> &ScreenTable::tabs()
{
    using T = EditorSession::ActiveTab;
    // Rows that stop after the panel take the defaults of Tab: shown in the card, at every width.
    // The Transform row overrides both, with Sheet and narrowOnly.
    static const QList<Tab> table{
        {T::Images, QStringLiteral("backgrounds"), QStringLiteral("image"), QStringLiteral("ImageControls")},
        {T::Gradients, QStringLiteral("gradients"), QStringLiteral("gradient"),
         QStringLiteral("GradientControls")},
        {T::Solids, QStringLiteral("colors"), QStringLiteral("palette"), QStringLiteral("SolidControls")},
        {T::Filters, QStringLiteral("filters"), QStringLiteral("filter"), QStringLiteral("FilterControls")},
        {T::Annotations, QStringLiteral("annotations"), QStringLiteral("draw"),
         QStringLiteral("AnnotationControls")},
        // On wide windows the media panel is a section of the side menu; narrow ones reach it here.
        {T::Transform, QStringLiteral("adjustments"), QStringLiteral("tune"), QStringLiteral("MediaControls"),
         Placement::Sheet, true},
        {T::Frames, QStringLiteral("frames"), QStringLiteral("devices"),
         QStringLiteral("DeviceFrameControls")},
    };
    return table;
}

const ScreenTable::Tab *ScreenTable::findTab(EditorSession::ActiveTab tab)
{
    for (const Tab &row : tabs()) {
        if (row.tab == tab)
            return &row;
    }
    return nullptr;
}

const QList<ScreenTable::DrawerSection> &ScreenTable::drawerSections()
{
    // The two trailing flags of the media row are expanded and wideOnly. wideOnly pairs with
    // narrowOnly on the Transform tab, which names the same MediaControls panel: change one
    // without the other and the panel is offered twice or not at all at some width.
    static const QList<DrawerSection> table{
        {QStringLiteral("canvas"), QStringLiteral("canvas"), QStringLiteral("CanvasControls")},
        {QStringLiteral("media"), QStringLiteral("media"), QStringLiteral("MediaControls"), true, true},
        {QStringLiteral("background"), QStringLiteral("background"), QStringLiteral("BackgroundControls")},
        {QStringLiteral("watermark"), QStringLiteral("watermark"), QStringLiteral("WatermarkControls")},
        {QStringLiteral("presets"), QStringLiteral("presets"), QStringLiteral("PresetControls")},
    };
    return table;
}

} // namespace vellumo
