/*
 * Builds, starts and disposes of one instance per type. Lazy entries are built in lookup and
 * immediate ones arrive ready-made; both pass through start, which records the order that
 * destroyAll later walks backwards and queues services for frameDrawn.
 */
#include "ServiceRegistry.h"

#include <algorithm>

namespace vellumo {

ServiceRegistry &ServiceRegistry::instance()
{
    static ServiceRegistry registry;
    return registry;
}

void ServiceRegistry::add(std::type_index type, Entry entry)
{
    // Checked before anything is stored, so a refused registration leaves the registry as it was.
    if (m_entries.count(type))
        throw std::logic_error(("ServiceRegistry: " + entry.name + " is already registered").toStdString());
    m_registrationOrder.append(entry.name);
    m_entries.emplace(type, std::move(entry));
}

void *ServiceRegistry::start(std::type_index type, Built built)
{
    // References into a std::map survive insertions, so entry stays valid while onInit registers
    // or builds other types.
    Entry &entry = m_entries.at(type);
    entry.object = std::move(built.object);
    entry.service = built.service;
    // Set before onInit, so a service that looks itself up there gets this instance.
    entry.raw = built.raw;
    // If A's factory looks up B, B passes through here first: the order is B, A, and A is disposed
    // of first.
    m_built.push_back(type);
    m_startOrder.append(entry.name);
    if (entry.service) {
        entry.service->onInit();
        m_pendingReady.push_back(entry.service);
    }
    return entry.raw;
}

void *ServiceRegistry::lookup(std::type_index type, bool required)
{
    auto it = m_entries.find(type);
    if (it == m_entries.end()) {
        if (required)
            throw std::logic_error(std::string("ServiceRegistry: ") + type.name() + " is not registered");
        return nullptr;
    }
    Entry &entry = it->second;
    if (entry.raw)
        return entry.raw;
    if (m_disposing) {
        // A destructor asking for an instance that is gone (or was never built) must not build it again.
        if (required)
            throw std::logic_error(
                ("ServiceRegistry: " + entry.name + " is already disposed of").toStdString());
        return nullptr;
    }
    // Also catches longer cycles, such as A needing B while B needs A, which would otherwise
    // recurse without end.
    if (entry.building)
        throw std::logic_error(
            ("ServiceRegistry: " + entry.name + " looks itself up while being built").toStdString());
    entry.building = true;
    Built built;
    try {
        built = entry.factory();
    } catch (...) {
        // Cleared so that a later lookup can try the factory again.
        entry.building = false;
        throw;
    }
    entry.building = false;
    return start(type, std::move(built));
}

void ServiceRegistry::frameDrawn()
{
    // onReady may look up further services, which then wait for the following frame.
    std::vector<Service *> ready;
    // The loop runs over a separate list, since onReady may add to m_pendingReady and invalidate
    // its iterators.
    ready.swap(m_pendingReady);
    for (Service *service : ready)
        service->onReady();
}

ServiceRegistry::~ServiceRegistry()
{
    destroyAll(false);
}

void ServiceRegistry::clear()
{
    destroyAll(true);
}

void ServiceRegistry::destroyAll(bool runHooks)
{
    m_disposing = true;
    m_pendingReady.clear();
    // One at a time from the back: a destructor may still look up an older instance, which is there.
    while (!m_built.empty()) {
        const std::type_index type = m_built.back();
        m_built.pop_back();
        Entry &entry = m_entries.at(type);
        if (runHooks && entry.service)
            entry.service->onClose();
        // The entry is emptied before the object is destroyed, so a lookup of this type from its
        // own destructor does not return a half-destroyed instance.
        std::shared_ptr<void> object = std::move(entry.object);
        entry.raw = nullptr;
        entry.service = nullptr;
        object.reset();
    }
    // The entries stay until the last destructor has run, because those destructors may still call
    // lookup.
    m_entries.clear();
    m_registrationOrder.clear();
    m_startOrder.clear();
    m_disposing = false;
}

} // namespace vellumo
