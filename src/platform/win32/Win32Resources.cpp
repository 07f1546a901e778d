// Resources of the executable through the Win32 resource calls: the build links trn6.rc
// (font sheet, icon) into every program, so the lookup finds what the resource compiler put there.
#include <cstdlib>
#include <deque>
#include <string>

#include "platform/Resources.h"
#include "platform/win32/Win32Api.h"

namespace plat {
namespace {

// Entries handed out so far; they point into the mapped image and live as long as the program.
std::deque<ResourceEntry>& Found() {
    static std::deque<ResourceEntry> entries;
    return entries;
}
std::deque<std::string>& Names() {
    static std::deque<std::string> names;
    return names;
}

const ResourceEntry* Lookup(const char* type, const char* resourceName, int id, const char* nameText) {
    HMODULE module = ::GetModuleHandleA(nullptr);
    HRSRC info = ::FindResourceA(module, resourceName, type);
    if (!info) return nullptr;
    HGLOBAL loaded = ::LoadResource(module, info);
    if (!loaded) return nullptr;
    const void* data = ::LockResource(loaded);
    DWORD size = ::SizeofResource(module, info);
    if (!data) return nullptr;
    for (const ResourceEntry& e : Found())
        if (e.data == data) return &e;
    Names().emplace_back(type);
    const char* typeText = Names().back().c_str();
    Names().emplace_back(nameText);
    Found().push_back(
        ResourceEntry{typeText, id, Names().back().c_str(), static_cast<const unsigned char*>(data), size});
    return &Found().back();
}

}  // namespace

const ResourceEntry* FindResource(const char* type, int id) {
    if (!type || id < 0 || id > 0xFFFF) return nullptr;
    return Lookup(type, MAKEINTRESOURCEA(id), id, "");
}

const ResourceEntry* FindResource(const char* type, const char* name) {
    if (!type || !name) return nullptr;
    if (name[0] == '#') return FindResource(type, std::atoi(name + 1));
    return Lookup(type, name, -1, name);
}

}  // namespace plat
