#include "app/CVariables.h"

#include <cstdlib>

#include "app/ParseNumber.h"

std::string CVariables::GetString(const std::string& name) const {
    auto it = values.find(name);
    return it == values.end() ? std::string() : it->second;
}

void CVariables::SetString(const std::string& name, const std::string& value) { values[name] = value; }

int32_t CVariables::GetInt(const std::string& name) const {
    auto it = values.find(name);
    if (it == values.end()) return 0;
    return int32_t(uint32_t(uint64_t(ParseNumber(it->second, 10))));
}

void CVariables::SetInt(const std::string& name, int32_t value) { values[name] = std::to_string(value); }

double CVariables::GetFloat(const std::string& name) const {
    auto it = values.find(name);
    if (it == values.end()) return 0.0;
    return std::strtod(it->second.c_str(), nullptr);
}

void CVariables::Erase(const std::string& name) { values.erase(name); }
