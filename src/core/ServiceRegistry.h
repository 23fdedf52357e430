#pragma once

#include "Service.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace vellumo {

// Maps a type to its single instance for the life of the process. A registration is immediate (built and
// started at once) or lazy (built and started at the first lookup). Nothing is removed while the
// application runs; clear() disposes of everything at the end, newest first, calling onClose.
// Used from the interface thread only.
//
// "Newest first" is the reverse of the order in which the instances were started: an instance that looks
// up another one in its constructor starts after it, so it is always gone before what it uses. For
// immediate registrations that is the reverse of the order of registration.
class ServiceRegistry {
public:
    static ServiceRegistry &instance();

    ServiceRegistry() = default;
    // Disposes of what clear() has not, newest first, without the onClose hooks: a registry that was never
    // cleared ends with static destruction, when what the hooks use may already be gone.
    ~ServiceRegistry();
    ServiceRegistry(const ServiceRegistry &) = delete;
    ServiceRegistry &operator=(const ServiceRegistry &) = delete;

    template <class T> void registerLazy(std::function<std::unique_ptr<T>()> factory)
    {
        Entry entry;
        entry.name = typeName<T>();
        entry.factory = [factory = std::move(factory)]() -> Built {
            std::unique_ptr<T> object = factory();
            return wrap(std::move(object));
        };
        add(std::type_index(typeid(T)), std::move(entry));
    }

    template <class T> T *registerImmediate(std::unique_ptr<T> object)
    {
        Entry entry;
        entry.name = typeName<T>();
        add(std::type_index(typeid(T)), std::move(entry));
        return static_cast<T *>(start(std::type_index(typeid(T)), wrap(std::move(object))));
    }

    template <class T, class... Args> T *registerImmediate(Args &&...args)
    {
        return registerImmediate<T>(std::make_unique<T>(std::forward<Args>(args)...));
    }

    // The instance of T, built on first lookup if registered lazily. Throws std::logic_error when T is not
    // registered.
    template <class T> T *get() { return static_cast<T *>(lookup(std::type_index(typeid(T)), true)); }

    // The instance of T if T is registered (building it if lazy), otherwise nullptr.
    template <class T> T *find() { return static_cast<T *>(lookup(std::type_index(typeid(T)), false)); }

    template <class T> bool isRegistered() const { return m_entries.count(std::type_index(typeid(T))) > 0; }

    template <class T> bool isBuilt() const
    {
        auto it = m_entries.find(std::type_index(typeid(T)));
        return it != m_entries.end() && it->second.object != nullptr;
    }

    // Runs onReady for every instance started since the last frame. Called after each frame is drawn.
    void frameDrawn();

    // Disposes of every instance, newest first (onClose, then destruction), and forgets all
    // registrations.
    void clear();

    // Names of the registrations and of the started instances, in order; for diagnostics and tests.
    QStringList registrationOrder() const { return m_registrationOrder; }
    QStringList startOrder() const { return m_startOrder; }

private:
    struct Built {
        std::shared_ptr<void> object;
        Service *service = nullptr;
        void *raw = nullptr;
    };
    struct Entry {
        QString name;
        std::function<Built()> factory;
        std::shared_ptr<void> object;
        Service *service = nullptr;
        void *raw = nullptr;
        bool building = false;
    };

    template <class T> static Built wrap(std::unique_ptr<T> object)
    {
        if (!object)
            throw std::logic_error("ServiceRegistry: a factory returned no instance");
        Built built;
        built.raw = object.get();
        if constexpr (std::is_base_of_v<Service, T>)
            built.service = object.get();
        built.object = std::shared_ptr<T>(std::move(object));
        return built;
    }

    template <class T> static QString typeName()
    {
        if constexpr (std::is_base_of_v<QObject, T>) {
            QString name = QString::fromLatin1(T::staticMetaObject.className());
            const qsizetype colons = name.lastIndexOf(QLatin1String("::"));
            return colons >= 0 ? name.mid(colons + 2) : name;
        } else {
            return QString::fromLatin1(typeid(T).name());
        }
    }

    void add(std::type_index type, Entry entry);
    void destroyAll(bool runHooks);
    void *start(std::type_index type, Built built);
    void *lookup(std::type_index type, bool required);

    std::map<std::type_index, Entry> m_entries;
    std::vector<std::type_index> m_built; // in start order
    std::vector<Service *> m_pendingReady;
    QStringList m_registrationOrder;
    QStringList m_startOrder;
    bool m_disposing = false;
};

} // namespace vellumo
