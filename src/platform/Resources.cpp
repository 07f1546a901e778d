/*
 * Searches the build's table from the top, so the first match wins; the name lookup passes "#"
 * names on to the id lookup.
 */
#include "platform/Resources.h"

#include <cctype>
#include <cstdlib>

namespace plat {
namespace {
bool SameText(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
    // Equal only when both strings ended together: "icon" does not match "icons".
    return *a == *b;
}
}  // namespace

const ResourceEntry* FindResource(const char* type, int id) {
    if (!type) return nullptr;
    // Named entries hold id -1, so a negative id must match nothing.
    for (const ResourceEntry* e = kResourceTable; e->type; ++e)
        if (e->id == id && id >= 0 && SameText(e->type, type)) return e;
    return nullptr;
}

const ResourceEntry* FindResource(const char* type, const char* name) {
    if (!type || !name) return nullptr;
    if (name[0] == '#') return FindResource(type, std::atoi(name + 1));
    for (const ResourceEntry* e = kResourceTable; e->type; ++e)
        if (e->id < 0 && SameText(e->name, name) && SameText(e->type, type)) return e;
    return nullptr;
}

}  // namespace plat
