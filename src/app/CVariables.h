// Named text values with integer and floating-point views. The application keeps two: its
// console variables and its settings.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/Service.h"

class CVariables : public IService {
public:
    // "" if absent.
    std::string GetString(const std::string& name) const;
    void SetString(const std::string& name, const std::string& value);
    // 0 if absent; otherwise ParseNumber (value, 10) cut to 32 bits.
    int32_t GetInt(const std::string& name) const;
    // Stored as decimal text.
    void SetInt(const std::string& name, int32_t value);
    // 0.0 if absent; otherwise the longest decimal floating-point prefix (leading blanks skipped).
    double GetFloat(const std::string& name) const;
    void Erase(const std::string& name);
    bool Has(const std::string& name) const { return values.count(name) != 0; }
    const std::map<std::string, std::string>& Values() const { return values; }

private:
    std::map<std::string, std::string> values;  // byte-wise name order
};
