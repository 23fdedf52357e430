#pragma once

#include "ConfigApp.h"
#include "ConfigGeneral.h"
#include "ConfigSecrets.h"

namespace vellumo {

// The built-in configuration, in force until the back end answers and kept when it does not. The texts
// are the application's own; addresses, e-mail addresses and keys are settings of the deployment
// (DeploymentSettings), read when the defaults are built.
struct ConfigDefaults {
    ConfigGeneral general;
    ConfigApp app;
    ConfigSecrets secrets;

    static ConfigDefaults builtIn();
};

} // namespace vellumo
