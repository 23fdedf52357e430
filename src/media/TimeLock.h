#pragma once

#include <atomic>

namespace vellumo {

// The application-wide switch of the inactivity watcher. A system file dialog (the image picker, the
// export's save dialog) turns it off while it is open, so that the lock does not engage while the user
// browses; the life-cycle watcher reads it. It starts on.
class TimeLock {
public:
    static bool enabled() { return flag().load(); }
    static void setEnabled(bool value) { flag().store(value); }

private:
    static std::atomic<bool> &flag()
    {
        static std::atomic<bool> value{true};
        return value;
    }
};

} // namespace vellumo
