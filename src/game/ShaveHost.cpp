#include "game/IShaveHost.h"

namespace {
IShaveHost* g_host = nullptr;  // the application object; not owned
}

IShaveHost* ShaveHost() { return g_host; }

void SetShaveHost(IShaveHost* host) { g_host = host; }
