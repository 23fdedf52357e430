#pragma once

namespace vellumo {

// The life-cycle hooks of an object held by the ServiceRegistry. onInit runs when the instance is started
// (at registration for immediate ones, at the first lookup for lazy ones), onReady once after the next
// frame has been drawn, onClose when the registry disposes of it at the end of the process.
class Service {
public:
    virtual ~Service() = default;
    virtual void onInit() {}
    virtual void onReady() {}
    virtual void onClose() {}
};

} // namespace vellumo
