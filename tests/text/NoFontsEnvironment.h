// Points fontconfig at a configuration without font folders for the lifetime of the object,
// so the tests see a machine that has no typeface installed.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

class NoFontsEnvironment {
public:
    NoFontsEnvironment()
    {
        if (const char* old = std::getenv("FONTCONFIG_FILE"))
            previous = old;
        std::string dir = testing::TempDir();
        path = dir + "velkor-no-fonts.conf";
        std::ofstream(path) << "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" << dir
                            << "velkor-no-fonts-cache</cachedir></fontconfig>\n";
        setenv("FONTCONFIG_FILE", path.c_str(), 1);
    }
    ~NoFontsEnvironment()
    {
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
