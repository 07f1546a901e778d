// A scratch file of this process alone: in a folder made for it under the temporary folder
// ($TMPDIR, else /tmp), so parallel runs never share one and the working folder stays clean.
// The folder and the file go when the process exits.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

class ScratchFile {
public:
    // name is the file's name inside the private folder.
    explicit ScratchFile(const char* name) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/velkor-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            std::perror("scratch folder");
            std::abort();
        }
        folder = pattern;
        path = folder + "/" + name;
    }
    ~ScratchFile() {
        ::unlink(path.c_str());
        ::rmdir(folder.c_str());
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string& Path() const { return path; }

private:
    std::string folder, path;
};
