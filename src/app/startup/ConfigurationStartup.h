#pragma once

namespace vellumo {

class ServiceRegistry;

// The start-up's part in the configuration and the language: registering the back-end function client
// and the configuration service, loading the configuration (step 11) and letting the language list
// store the user's choice.
class ConfigurationStartup {
public:
    // Lazy registrations of FunctionsService and ConfigService (with its built-in defaults, handing its
    // watermark text to the editor), in that order, at their place among the lazy ones.
    static void registerServices(ServiceRegistry &registry);

    // ConfigService.init. On Windows and Linux it returns once the "getRemoteConfig" call has finished;
    // the call ends by itself at its time-out, and a guard one second later ends the wait regardless.
    // The wait runs a local event loop, so the interface thread keeps serving the network and timers;
    // the window is shown only after this returns. Without a functions address it returns at once.
    static void loadConfiguration();

    // The language list's choice is stored under "locale-code"; the application root makes the stored
    // code current at start and follows it afterwards.
    static void connectLanguageStore();
};

} // namespace vellumo
