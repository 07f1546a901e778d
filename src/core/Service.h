// Named services: IService is the base of everything registered in the process-wide
// IEnvironment. The registry holds pointers and owns nothing.
#pragma once

#include <map>
#include <string>

class IEnvironment;

class IService {
public:
    virtual ~IService() = default;
    // Another service joined or left the environment this one is registered in.
    virtual void ServiceAdded(const std::string& name, IService* service) {}
    virtual void ServiceRemoved(const std::string& name, IService* service) {}
    // This service was registered / unregistered.
    virtual void Attached() {}
    virtual void Detached() {}

    IEnvironment* environment = nullptr;  // the registry this service is in, or null
};

class IEnvironment {
public:
    // Registers a service under a new name and tells the others; a taken name is logged and kept.
    void SetService(const std::string& name, IService* service);
    // Unregisters a name and tells the others; an unknown name does nothing.
    void RemoveService(const std::string& name);
    // The service under that name, or null.
    IService* GetService(const std::string& name) const;

private:
    std::map<std::string, IService*> services;
};

// The process-wide registry, created on first use.
IEnvironment& GetEnvironment();
