// What a record file is owed when the program must end at once (a crash signal, a stop, the
// end of the user's session): the held-back tail, or the rest of an append that was cut short,
// then a comment line. The platforms' record files keep one of these and fill it step by step,
// with signal fences between the steps; what is here is the same on every platform and safe in
// a signal handler: no allocation, no locks, only the file's write and seek.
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

    // Copies the pieces one after the other into text, as much as fits, cut after a line end
    // when not all fit (a cut line would replay as another command). Returns the length, for
    // the caller to publish once the copy is done; length is not touched.
    size_t Fill(std::initializer_list<std::string_view> pieces);

    // Writes to file what it lacks (the rest of the pending append, else the tail), then note
    // on a line of its own. The caller closes the file.
    void WriteOwed(FileHandle file, std::string_view note) const;
    // The same with the note that names the signal: "# the program stopped on signal NN".
    void WriteOwed(FileHandle file, int signal) const;
};

}  // namespace plat
