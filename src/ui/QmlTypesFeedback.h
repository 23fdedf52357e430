#pragma once

// Registrations of the contact form, the rating panel, the consent panel, the About screen and the
// developer page: one controller per screen or panel, made by QML.

#include "QmlTypes.h"
#include "app/about/AboutScreenController.h"
#include "app/about/DebugScreenController.h"
#include "app/feedback/ConsentWidgetController.h"
#include "app/feedback/FeedbackScreenController.h"
#include "app/feedback/RateWidgetController.h"

namespace vellumo::qml {

struct FeedbackScreenControllerForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::FeedbackScreenController)
    QML_NAMED_ELEMENT(FeedbackScreenController)
};

struct RateWidgetControllerForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::RateWidgetController)
    QML_NAMED_ELEMENT(RateWidgetController)
};

struct AboutScreenControllerForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::AboutScreenController)
    QML_NAMED_ELEMENT(AboutScreenController)
};

struct ConsentWidgetControllerForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::ConsentWidgetController)
    QML_NAMED_ELEMENT(ConsentWidgetController)
};

struct DebugScreenControllerForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::DebugScreenController)
    QML_NAMED_ELEMENT(DebugScreenController)
};

} // namespace vellumo::qml
