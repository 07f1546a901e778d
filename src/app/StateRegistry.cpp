/*
 * Maps state names to factories in one process-wide table, builds states from it, and splits
 * request text into a name and parameters. CreateState looks up its text unchanged, so a request
 * with parameters has to go through ParseStateName first.
 */
#include "app/StateRegistry.h"

#include "app/CGameState.h"

namespace {
std::map<std::string, StateFactory>& Registry() {
    // Built on first use, so registering from another file's static initialiser works too.
    static std::map<std::string, StateFactory> registry;
    return registry;
}

std::string TrimSpaces(const std::string& text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}
}  // namespace

bool RegisterState(const std::string& name, StateFactory factory, bool replace) {
    auto& registry = Registry();
    if (registry.count(name) && !replace) return false;
    registry[name] = std::move(factory);
    return true;
}

CGameState* CreateState(const std::string& name) {
    auto& registry = Registry();
    auto it = registry.find(name);
    // Calling an empty std::function would throw, so an empty factory counts as not registered.
    if (it == registry.end() || !it->second) return nullptr;
    CGameState* state = it->second();
    if (state) state->name = name;
    return state;
}

void ParseStateName(const std::string& text, std::string& name, std::map<std::string, std::string>& params) {
    params.clear();
    name = text;
    size_t open = text.find('(');
    if (open == std::string::npos) return;
    name = text.substr(0, open);
    size_t close = text.find(')', open + 1);
    if (close == std::string::npos) return;
    std::string inside = text.substr(open + 1, close - open - 1);
    size_t start = 0;
    // "Play(level=3, mode = x)" gives "level" the value "3" and "mode " the value " x".
    for (;;) {
        size_t comma = inside.find(',', start);
        std::string item =
            TrimSpaces(inside.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        size_t equals = item.find('=');
        // Split at the first '=', so "a=b=c" gives "a" the value "b=c".
        if (equals != std::string::npos) params[item.substr(0, equals)] = item.substr(equals + 1);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
}
