// Points the log channel at a private runtime folder of its own for as long as it lives, so a
// viewer the developer has running is neither seen nor disturbed by a test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#ifdef _WIN32
// On Windows the channel finds its viewer by window name, not through a folder: a test there
// cannot be kept apart from a running viewer this way.
class PrivateViewerFolder {
public:
    std::filesystem::path folder;
};
#else
class PrivateViewerFolder {
public:
    PrivateViewerFolder() {
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        saved = old ? old : "";
        hadOld = old != nullptr;
        const ::testing::UnitTest* test = ::testing::UnitTest::GetInstance();
        folder = std::filesystem::temp_directory_path() /
                 ("tolvar-test-" + std::to_string(test->random_seed()) + "-" + test->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directory(folder);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    }
    ~PrivateViewerFolder() {
        if (hadOld)
            setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    PrivateViewerFolder(const PrivateViewerFolder&) = delete;
    PrivateViewerFolder& operator=(const PrivateViewerFolder&) = delete;

    std::filesystem::path folder;

private:
    std::string saved;
    bool hadOld = false;
};
#endif
