#pragma once

#include <QObject>

class QQmlEngine;

namespace testsupport {

// The set-up every Qt Quick Test runner here shares (QUICK_TEST_MAIN_WITH_SETUP with a subclass):
// test-mode standard paths, the Material style the application uses, the application's QML module on the
// import path of every engine, once for the first engine (Quick Test makes one engine per test file, all
// in one process) the application's services as the window has them at start (startApplication()), and
// the registry of services emptied at the end.
class QuickTestSetup : public QObject {
    Q_OBJECT

public:
    enum class Services { Application, Own };
    // Own: the subclass's start() registers what it needs itself, instead of the application's services.
    explicit QuickTestSetup(Services services = Services::Application);

public slots:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine *engine);
    void cleanupTestCase();

protected:
    // Once, before the services start: what they read at start (the environment, say).
    virtual void configure() {}
    // Once, after the services started: what the tests need beside them (QML singletons, say).
    virtual void start() {}
    // For every engine, before anything else starts: what each engine needs (an image provider, say).
    virtual void prepare(QQmlEngine *engine);

private:
    Services m_services;
    bool m_started = false;
};

} // namespace testsupport
