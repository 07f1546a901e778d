// Points fontconfig at a configuration without font folders for the lifetime of the object,
// so the tests see a machine that has no typeface installed. Windows always has its fonts
// (GDI answers any family): there the tests that need a bare machine are skipped.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#ifdef _WIN32
#define VELKOR_SKIP_WITHOUT_BARE_FONTS() GTEST_SKIP() << "GDI always has fonts"
inline int setenv(const char* name, const char* value, int) { return _putenv_s(name, value); }
inline int unsetenv(const char* name) { return _putenv_s(name, ""); }
#else
#define VELKOR_SKIP_WITHOUT_BARE_FONTS() (void)0
#endif

class NoFontsEnvironment {
public:
    NoFontsEnvironment() {
        if (const char* old = std::getenv("FONTCONFIG_FILE")) previous = old;
        std::string dir = testing::TempDir();
        path = dir + "velkor-no-fonts.conf";
        std::ofstream(path) << "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" << dir
                            << "velkor-no-fonts-cache</cachedir></fontconfig>\n";
        setenv("FONTCONFIG_FILE", path.c_str(), 1);
    }
    ~NoFontsEnvironment() {
        if (previous)
            setenv("FONTCONFIG_FILE", previous->c_str(), 1);
        else
            unsetenv("FONTCONFIG_FILE");
    }
    NoFontsEnvironment(const NoFontsEnvironment&) = delete;
    NoFontsEnvironment& operator=(const NoFontsEnvironment&) = delete;

private:
    std::optional<std::string> previous;
    std::string path;
};
