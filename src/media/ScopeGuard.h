#pragma once

#include <functional>
#include <memory>

namespace vellumo {

// Runs an action when it goes out of scope, however the scope is left. Busy flags (isImporting,
// isExporting) are cleared through one, so no early return or unanswered dialog leaves them set. A
// shared guard captured by asynchronous callbacks fires when the last of them is done or dropped.
class ScopeGuard {
public:
    explicit ScopeGuard(std::function<void()> action)
        : m_action(std::move(action))
    {
    }
    ~ScopeGuard()
    {
        if (m_action)
            m_action();
    }
    ScopeGuard(const ScopeGuard &) = delete;
    ScopeGuard &operator=(const ScopeGuard &) = delete;

    // Runs the action now (once).
    void fire()
    {
        if (auto action = std::exchange(m_action, {}))
            action();
    }

    static std::shared_ptr<ScopeGuard> shared(std::function<void()> action)
    {
        return std::make_shared<ScopeGuard>(std::move(action));
    }

private:
    std::function<void()> m_action;
};

} // namespace vellumo
