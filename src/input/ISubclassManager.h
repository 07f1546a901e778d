// A service that lets several handlers share one window's messages. Optional: when the
// environment has none under "SubclassManager", the input replaces the window procedure.
#pragma once

#include <functional>
#include <string>

#include "core/Service.h"
#include "platform/WindowSystem.h"

class ISubclassManager : public IService {
public:
    using Callback = std::function<plat::LRESULT(plat::HWND, uint32_t, plat::WPARAM, plat::LPARAM)>;
    // Adds a handler under a name; the answer is passed on as the hook's result.
    virtual bool RegisterHandler(const std::string& name, void* receiver, Callback callback) = 0;
    virtual bool UnregisterHandler(const std::string& name) = 0;
    // Hands a message from the named handler to the next one and answers its result.
    virtual plat::LRESULT CallNext(const std::string& name, plat::HWND window, uint32_t message, plat::WPARAM wParam,
                                   plat::LPARAM lParam) = 0;
};
