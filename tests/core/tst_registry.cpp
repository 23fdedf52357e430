/*
 * Checks the service registry's life cycle, and with it the console's output lines and the
 * platform predicates. Small services write each step to a shared event list, and the tests
 * compare that list with the expected order: built, initialised, ready after a drawn frame,
 * closed. Most tests use the process-wide registry, which is cleared before and after each one;
 * the test of destruction order uses a local registry. The order in which services start decides
 * the order in which they are closed and destroyed, whatever the order of registration.
 */
#include "core/Console.h"
#include "core/PlatformInfo.h"
#include "core/ServiceRegistry.h"

#include <QObject>
#include <QTest>

using namespace vellumo;

namespace {
// Tests empty this list midway when only the later steps matter.
QStringList g_events;

struct Counting : Service {
    explicit Counting(QString name)
        : name(std::move(name))
    {
        // The parameter has been moved from by now, so the member of the same name is read through
        // this. As the base constructor runs first, "build:" is logged before the body of a
        // derived constructor.
        g_events << "build:" + this->name;
    }
    void onInit() override { g_events << "init:" + name; }
    void onReady() override { g_events << "ready:" + name; }
    void onClose() override { g_events << "close:" + name; }
    QString name;
};
struct LazyA : Counting {
    LazyA()
        : Counting("LazyA")
    {
    }
};
struct LazyB : Counting {
    LazyB()
        : Counting("LazyB")
    {
    }
};
struct Immediate : Counting {
    Immediate()
        : Counting("Immediate")
    {
    }
};
// Looks up another service while it is itself being built, so the registry has to cope with a
// nested lookup.
struct NeedsA : Counting {
    NeedsA()
        : Counting("NeedsA")
    {
        a = ServiceRegistry::instance().get<LazyA>();
    }
    LazyA *a = nullptr;
};
// Asks for itself from its own constructor, a circle that the registry must refuse.
struct SelfLooking : Counting {
    SelfLooking()
        : Counting("SelfLooking")
    {
        ServiceRegistry::instance().get<SelfLooking>();
    }
};
// Not derived from Service, so it has no hooks that the registry could call.
struct Plain {
    int value = 7;
};

// Records its destruction; a later one reads an earlier one's name in its destructor, as MediaController
// reads the editor it was built on.
struct Tracked {
    explicit Tracked(QString name, Tracked *uses = nullptr)
        : name(std::move(name))
        , uses(uses)
    {
    }
    // Reads the used object's name, so that object must still exist here; a wrong order of
    // destruction would touch a dead object.
    ~Tracked() { g_events << "destroy:" + name + (uses ? " using " + uses->name : QString()); }
    QString name;
    // Not owned; the registry owns both objects.
    Tracked *uses;
};
// Declared so that their type order is not their order of registration.
struct TrackedZ : Tracked {
    TrackedZ()
        : Tracked("Z")
    {
    }
};
struct TrackedM : Tracked {
    explicit TrackedM(Tracked *z)
        : Tracked("M", z)
    {
    }
};
struct TrackedA : Tracked {
    explicit TrackedA(Tracked *m)
        : Tracked("A", m)
    {
    }
};
} // namespace

class TstRegistry : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Cleared before the list, because closing leftover services adds "close:" events.
        ServiceRegistry::instance().clear();
        g_events.clear();
    }
    void cleanup() { ServiceRegistry::instance().clear(); }

    void lazyIsBuiltAndStartedOnceAtFirstLookup()
    {
        auto &r = ServiceRegistry::instance();
        r.registerLazy<LazyA>([] { return std::make_unique<LazyA>(); });
        QVERIFY(r.isRegistered<LazyA>());
        QVERIFY(!r.isBuilt<LazyA>());
        // Registration only stores the factory; nothing is built until somebody asks.
        QVERIFY(g_events.isEmpty());

        LazyA *first = r.get<LazyA>();
        LazyA *second = r.get<LazyA>();
        QCOMPARE(first, second);
        QCOMPARE(r.find<LazyA>(), first);
        // Three lookups, by get twice and by find once, but one construction and one start.
        QCOMPARE(g_events, QStringList({"build:LazyA", "init:LazyA"}));
    }

    void immediateIsStartedAtRegistration()
    {
        auto &r = ServiceRegistry::instance();
        Immediate *i = r.registerImmediate<Immediate>();
        QVERIFY(r.isBuilt<Immediate>());
        QCOMPARE(r.get<Immediate>(), i);
        // There is no "ready:" yet, as that waits for a drawn frame.
        QCOMPARE(g_events, QStringList({"build:Immediate", "init:Immediate"}));
    }

    void lookupFromAFactoryBuildsTheDependencyFirst()
    {
        auto &r = ServiceRegistry::instance();
        r.registerLazy<LazyA>([] { return std::make_unique<LazyA>(); });
        r.registerLazy<LazyB>([] { return std::make_unique<LazyB>(); });
        NeedsA *n = r.registerImmediate<NeedsA>();
        QCOMPARE(n->a, r.get<LazyA>());
        QVERIFY(!r.isBuilt<LazyB>());
        // NeedsA starts being built, builds and starts LazyA from its constructor, then is started itself.
        QCOMPARE(g_events, QStringList({"build:NeedsA", "build:LazyA", "init:LazyA", "init:NeedsA"}));
        // Only LazyA and NeedsA have started; LazyB is registered but was never asked for.
        QCOMPARE(r.startOrder().size(), 2);
    }

    void onReadyRunsOnceAfterTheNextFrame()
    {
        auto &r = ServiceRegistry::instance();
        r.registerImmediate<Immediate>();
        r.registerLazy<LazyA>([] { return std::make_unique<LazyA>(); });
        g_events.clear();
        r.frameDrawn();
        // LazyA is registered but not built, so this frame does not concern it.
        QCOMPARE(g_events, QStringList({"ready:Immediate"}));
        r.get<LazyA>(); // started after the first frame: ready after the following one
        g_events.clear();
        r.frameDrawn();
        QCOMPARE(g_events, QStringList({"ready:LazyA"}));
        g_events.clear();
        // Both services have had their call, so a third frame brings nothing.
        r.frameDrawn();
        QVERIFY(g_events.isEmpty());
    }

    void clearClosesNewestFirst()
    {
        auto &r = ServiceRegistry::instance();
        r.registerLazy<LazyA>([] { return std::make_unique<LazyA>(); });
        r.registerImmediate<Immediate>();
        r.get<LazyA>();
        g_events.clear();
        r.clear();
        // LazyA was registered first but started last, at the lookup, so it closes first: the
        // start counts, not the registration.
        QCOMPARE(g_events, QStringList({"close:LazyA", "close:Immediate"}));
        // Clearing forgets the factories too, so a type can be registered again afterwards.
        QVERIFY(!r.isRegistered<LazyA>());
    }

    void anUnclearedRegistryEndsNewestFirst()
    {
        {
            // A registry of its own, never cleared, so that its destructor alone has to keep the
            // order.
            ServiceRegistry r;
            // TrackedM is not registered yet. That is fine, because the factory runs only at the
            // lookup below, when it is.
            r.registerLazy<TrackedA>([&r] { return std::make_unique<TrackedA>(r.get<TrackedM>()); });
            TrackedZ *z = r.registerImmediate<TrackedZ>();
            r.registerLazy<TrackedM>([z] { return std::make_unique<TrackedM>(z); });
            r.get<TrackedA>(); // builds M first, from A's factory
            QCOMPARE(r.startOrder().size(), 3);
            g_events.clear();
        }
        // Registered as A, Z, M but started as Z, M, A. Destruction reverses the start, so each
        // object goes before the one it uses.
        QCOMPARE(g_events, QStringList({"destroy:A using M", "destroy:M using Z", "destroy:Z"}));
    }

    void errors()
    {
        auto &r = ServiceRegistry::instance();
        QVERIFY_THROWS_EXCEPTION(std::logic_error, r.get<LazyA>());
        // For an unregistered type get throws, while find answers with null.
        QCOMPARE(r.find<LazyA>(), nullptr);
        r.registerLazy<LazyA>([] { return std::make_unique<LazyA>(); });
        // A second registration of the same type is an error and does not replace the first.
        QVERIFY_THROWS_EXCEPTION(std::logic_error,
                                 r.registerLazy<LazyA>([] { return std::make_unique<LazyA>(); }));
        r.registerLazy<SelfLooking>([] { return std::make_unique<SelfLooking>(); });
        // The inner lookup arrives while the factory is still running. It throws instead of
        // calling the factory again, which would recurse without end.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, r.get<SelfLooking>());
    }

    void objectsWithoutHooks()
    {
        auto &r = ServiceRegistry::instance();
        r.registerLazy<Plain>([] { return std::make_unique<Plain>(); });
        QCOMPARE(r.get<Plain>()->value, 7);
        // A frame has to pass over an object without hooks, and so does the clearing in cleanup.
        r.frameDrawn();
    }

    void consoleLineAndLevels()
    {
        QStringList lines;
        QList<Console::Level> levels;
        // The sink refers to the two local lists, so it has to be removed before they go out of
        // scope.
        Console::setSink([&](Console::Level level, const QString &line) {
            lines << line;
            levels << level;
        });
        const Console console(QStringLiteral("EditorController"));
        console.debug("a");
        console.info("b");
        console.warning("c");
        console.error("no colors set");
        console.wtf("session count: 2");
        Console::setSink({});
        QCOMPARE(lines,
                 QStringList({"EditorController: a", "EditorController: b", "EditorController: c",
                              "EditorController: no colors set", "EditorController: session count: 2"}));
        QCOMPARE(levels,
                 QList<Console::Level>({Console::Level::Debug, Console::Level::Info, Console::Level::Warning,
                                        Console::Level::Error, Console::Level::Wtf}));
    }

    void platformPredicates_data()
    {
        QTest::addColumn<int>("platform");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<bool>>("expected"); // desktop, mobile, windowsLinux, mac, windows, linux, rate
        using P = PlatformInfo::Platform;
        // The platform travels as an int and is cast back in the test.
        QTest::newRow("windows") << int(P::Windows) << "Windows"
                                 << QList<bool>{true, false, true, false, true, false, false};
        QTest::newRow("linux") << int(P::Linux) << "Linux"
                               << QList<bool>{true, false, true, false, false, true, false};
        QTest::newRow("macos") << int(P::MacOS) << "macOS"
                               << QList<bool>{true, false, false, true, false, false, true};
        // Android does not count as Linux here, so exactly one of the platform groups applies.
        QTest::newRow("android") << int(P::Android) << "Android"
                                 << QList<bool>{false, true, false, false, false, false, true};
        QTest::newRow("ios") << int(P::IOS) << "iOS"
                             << QList<bool>{false, true, false, false, false, false, true};
        // Neither desktop nor mobile: code must not take one to be the opposite of the other.
        QTest::newRow("fuchsia") << int(P::Fuchsia) << "Fuchsia"
                                 << QList<bool>{false, false, false, false, false, false, false};
    }
    void platformPredicates()
    {
        QFETCH(int, platform);
        QFETCH(QString, name);
        QFETCH(QList<bool>, expected);
        PlatformInfo::setOverride(PlatformInfo::Platform(platform));
        const QList<bool> actual{PlatformInfo::isDesktop(),
                                 PlatformInfo::isMobile(),
                                 PlatformInfo::isWindowsLinux(),
                                 PlatformInfo::isMac(),
                                 PlatformInfo::isWindows(),
                                 PlatformInfo::isLinux(),
                                 PlatformInfo::isRateReviewSupported()};
        QCOMPARE(actual, expected);
        QCOMPARE(PlatformInfo::name(), name);
        // The override applies to the whole process; without it, current falls back to the native
        // platform.
        PlatformInfo::setOverride(std::nullopt);
        QCOMPARE(PlatformInfo::current(), PlatformInfo::native());
    }
};

QTEST_GUILESS_MAIN(TstRegistry)
#include "tst_registry.moc"
