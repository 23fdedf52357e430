/*
 * Forks a child that holds a resource while the parent tests against it. Two pipes carry the
 * handshake: one brings the child's one-byte verdict, the other blocks the child until the parent
 * writes or closes its end. The constructor waits on the first, and release() uses the second
 * before reaping the child.
 */
#include "HeldInChild.h"

#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

HeldInChild::HeldInChild(const std::function<Release()> &acquire)
{
    int ready[2];
    int release[2];
    if (pipe(ready) != 0)
        return;
    if (pipe(release) != 0) {
        ::close(ready[0]);
        ::close(ready[1]);
        return;
    }
    m_child = fork();
    if (m_child == 0) {
        ::close(ready[0]);
        ::close(release[1]);
        char ok = 'n';
        try {
            const Release done = acquire();
            ok = 'y';
            (void)::write(ready[1], &ok, 1);
            char c;
            (void)::read(release[0], &c, 1);
            if (done)
                done();
        } catch (...) {
            (void)::write(ready[1], &ok, 1);
        }
        // No exit handlers: the child must not run the test framework's or Qt's clean-up.
        _exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    m_releaseFd = release[1];
    char ok = 'n';
    if (m_child > 0 && ::read(ready[0], &ok, 1) == 1)
        m_holding = ok == 'y';
    ::close(ready[0]);
}

HeldInChild::~HeldInChild()
{
    release();
}

bool HeldInChild::release()
{
    if (m_releaseFd >= 0) {
        (void)::write(m_releaseFd, "x", 1);
        ::close(m_releaseFd);
        m_releaseFd = -1;
    }
    if (m_child <= 0)
        return false;
    int status = 0;
    const bool ended =
        waitpid(m_child, &status, 0) == m_child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // Forgetting the pid makes a later call, such as the destructor's after an explicit release(),
    // return false without waiting again.
    m_child = -1;
    return ended;
}

} // namespace testsupport
