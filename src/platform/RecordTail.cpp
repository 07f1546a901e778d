#include "platform/RecordTail.h"

#include <atomic>
#include <cstring>

namespace plat {
namespace {

// Orders the steps as a signal handler on this thread sees them.
void Publish() { std::atomic_signal_fence(std::memory_order_seq_cst); }

}  // namespace

void RecordTail::Clear() {
    length = 0;
    pending = nullptr;
}

void RecordTail::Set(std::initializer_list<std::string_view> pieces) {
    length = 0;  // a signal in between writes no half-copied tail
    Publish();
    Probe(11);
    size_t size = 0;
    bool cut = false;
    for (std::string_view piece : pieces) {
        size_t room = kRecordTailCapacity - size, take = piece.size() < room ? piece.size() : room;
        std::memcpy(text + size, piece.data(), take);
        size += take;
        if (take < piece.size()) {
            cut = true;
            break;
        }
    }
    if (cut)
        while (size > 0 && text[size - 1] != '\n') --size;
    Probe(12);
    Publish();
    length = sig_atomic_t(size);
    Publish();
    Probe(13);
}

void RecordTail::BeginAppend(std::string_view appended, int64_t start) {
    pendingStart = start;
    pendingSize = appended.size();
    Publish();
    pending = appended.data();
    Publish();
    Probe(1);
    length = 0;  // its lines are in the text (a signal from here on writes the text's rest)
    Publish();
    Probe(2);
}

void RecordTail::EndAppend() {
    Publish();
    pending = nullptr;
    Publish();
    Probe(4);
}

void RecordTail::WriteOwed(FileHandle file, std::string_view note) const {
    char last = '\n';
    if (const char* owed = pending) {
        // The append in progress took over the tail's lines: what of it the file does not hold
        // yet (nothing when the position is unknown: better a line lost than one twice).
        int64_t now = SeekFile(file, 0, 1), start = pendingStart;
        size_t size = pendingSize, done = now >= start ? size_t(now - start) : size;
        if (start >= 0 && done < size) {
            WriteFile(file, owed + done, size - done);
            last = owed[size - 1];
        }
    } else if (size_t held = size_t(length)) {
        WriteFile(file, text, held);
        last = text[held - 1];
    }
    if (last != '\n') WriteFile(file, "\n", 1);
    WriteFile(file, note.data(), note.size());
}

void RecordTail::WriteOwed(FileHandle file, int signal) const {
    char note[] = "# the program stopped on signal 00\n";
    char* digits = note + sizeof note - 4;
    digits[0] = char('0' + signal / 10 % 10);
    digits[1] = char('0' + signal % 10);
    WriteOwed(file, std::string_view(note, sizeof note - 1));
}

}  // namespace plat
