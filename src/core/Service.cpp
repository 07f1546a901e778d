/*
 * Maps names to service pointers and tells the registered services about each other. Both joining
 * and leaving notify the service itself first, then the others.
 */
#include "core/Service.h"

#include "core/Log.h"

void IEnvironment::SetService(const std::string& name, IService* service) {
    if (services.count(name)) {
        LogInfo("IEnvironment::SetService Service %s already registered!", name.c_str());
        return;
    }
    // A null service still takes the name, so a later registration under it is refused until
    // RemoveService frees it.
    services[name] = service;
    if (!service) return;
    service->environment = this;
    service->Attached();
    for (auto& [other, s] : services)
        if (other != name && s) s->ServiceAdded(name, service);
}

void IEnvironment::RemoveService(const std::string& name) {
    auto it = services.find(name);
    if (it == services.end()) return;
    IService* service = it->second;
    if (service) {
        service->Detached();
        service->environment = nullptr;
        for (auto& [other, s] : services)
            if (other != name && s) s->ServiceRemoved(name, service);
    }
    // Erased last, so GetService still finds the service during the callbacks above.
    services.erase(name);
}

IService* IEnvironment::GetService(const std::string& name) const {
    auto it = services.find(name);
    return it == services.end() ? nullptr : it->second;
}

IEnvironment& GetEnvironment() {
    static IEnvironment environment;
    return environment;
}
