#pragma once

#include <functional>

#include <sys/types.h>

namespace testsupport {

// Holds something in a second process, as another running Vellumo would: a forked child runs `acquire`
// (open the settings box, say) and keeps what it got until release() or the end of this object, then
// runs the returned function (close the box) and exits. The constructor returns once the child has
// acquired or failed, so the test runs against a held resource.
class HeldInChild {
public:
    using Release = std::function<void()>;
    // acquire throws when it cannot acquire; the child then reports failure and exits.
    explicit HeldInChild(const std::function<Release()> &acquire);
    ~HeldInChild();
    HeldInChild(const HeldInChild &) = delete;
    HeldInChild &operator=(const HeldInChild &) = delete;

    // Whether the child acquired it.
    bool holding() const { return m_holding; }
    // Lets the child go and waits for it to end; true when it ended normally.
    bool release();

private:
    pid_t m_child = -1;
    int m_releaseFd = -1;
    bool m_holding = false;
};

} // namespace testsupport
