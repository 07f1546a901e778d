// Resources compiled into the executable (data/resources.list), looked up by type and by
// numeric id or name. Types and names compare without case.
#pragma once

#include <cstddef>

namespace plat {

struct ResourceEntry {
    const char* type;           // null ends the table
    int id;                     // -1 for a named resource
    const char* name;           // "" for a numbered resource
    const unsigned char* data;  // lives as long as the program
    size_t size;
};

// The table written by the build; the last entry has a null type.
extern const ResourceEntry kResourceTable[];

// The resource with that type and id, or null.
const ResourceEntry* FindResource(const char* type, int id);
// The resource with that type and name, or null. A name of the form "#111" means id 111.
const ResourceEntry* FindResource(const char* type, const char* name);

}  // namespace plat
