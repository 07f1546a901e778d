// Console lines against the application's commands: executed directly, then typed key by key
// (byte 2 stands for F3).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/XBaseApp.h"
#include "platform/WindowSystem.h"

namespace {

constexpr uint8_t kRecallKey = 2;

class FuzzApp : public XBaseApp {
public:
    bool Init() override { return false; }
    void Exit() override {}
    int Run() override { return 0; }
    bool OnMessage(const Message&) override { return false; }

    // Forgets what the last input left behind, so memory stays flat over a long run.
    void Reset()
    {
        std::vector<std::string> names;
        for (const auto& entry : Values())
            names.push_back(entry.first);
        for (const std::string& name : names)
            Erase(name);
        plat::MSG message;
        while (plat::PeekMessage(message, true)) {
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzApp* app = new FuzzApp;
    std::string line(reinterpret_cast<const char*>(data), size);
    app->Execute(line);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == kRecallKey)
            app->RecallLastCommand();
        else
            app->TypeCharacter(data[i]);
    }
    app->TypeCharacter(13);
    if (app->GetOutput().size() > CConsole::kMaxOutputLines ||
        app->GetConsoleInput().size() > CConsole::kMaxInputLength)
        __builtin_trap();
    app->Reset();
    return 0;
}
