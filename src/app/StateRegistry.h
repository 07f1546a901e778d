// The process-wide registry of game-state factories by name.
#pragma once

#include <functional>
#include <map>
#include <string>

class CGameState;

using StateFactory = std::function<CGameState*()>;

// False (and the first factory kept) if the name is taken and replace is false.
bool RegisterState(const std::string& name, StateFactory factory, bool replace);
// A new state with its name set, or null for a name that is not registered.
CGameState* CreateState(const std::string& name);

// A state request "Name(key=value, ...)": the name, and the parameters between the
// parentheses. Items are cut of spaces at both ends; an item without '=' is ignored; spaces
// around '=' stay part of key and value; a later key overwrites. A '(' without a later ')'
// still ends the name but gives no parameters.
void ParseStateName(const std::string& text, std::string& name, std::map<std::string, std::string>& params);
