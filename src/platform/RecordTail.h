// What a record file is owed when the program must end at once (a crash signal, a stop, the
// end of the user's session): the held-back tail, or the rest of an append that was cut short,
// then a comment line. The platforms' record files keep one of these, change it only through
// the steps below and write it from their handlers; a signal at any step writes every line
// once. The steps are published with signal fences, and nothing here allocates, locks or calls
// more than the file's write and seek: safe in a signal handler.
#pragma once

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "platform/File.h"
#include "platform/RecordFile.h"

namespace plat {

struct RecordTail {
    // The comment after the tail when the user's session ends.
    static constexpr std::string_view kSessionEndNote = "# the session ended (logoff or shutdown)\n";

    char text[kRecordTailCapacity];
    volatile sig_atomic_t length = 0;        // how much of text is the tail
    const char* volatile pending = nullptr;  // the text an append is writing, else null
    volatile size_t pendingSize = 0;
    volatile int64_t pendingStart = 0;  // the file's position when that append began
    void (*probe)(int step) = nullptr;  // for the tests: see SetRecordProbe

    void Probe(int step) const {
        if (probe) probe(step);
    }

    // Nothing owed: no tail, no append (a file opened or closed).
    void Clear();
    // The tail becomes the pieces one after the other, as much as fits, cut after a line end
    // when not all fit (a cut line would replay as another command). Steps 11 to 13.
    void Set(std::initializer_list<std::string_view> pieces);
    // An append of text begins at the file's position start: it takes over the tail's lines, so
    // from here a signal writes what of text the file lacks instead. Steps 1 and 2.
    void BeginAppend(std::string_view text, int64_t start);
    // The append's write returned: nothing of it is owed any more. Step 4.
    void EndAppend();

    // Writes to file what it lacks (the rest of the pending append, else the tail), then note
    // on a line of its own. The caller closes the file.
    void WriteOwed(FileHandle file, std::string_view note) const;
    // The same with the note that names the signal: "# the program stopped on signal NN".
    void WriteOwed(FileHandle file, int signal) const;
};

}  // namespace plat
