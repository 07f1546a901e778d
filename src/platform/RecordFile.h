// The file a recording is written to as the program runs. Every line goes to the file at
// once, so what was recorded is there however the program ends; the held-back tail (the
// lines the recorder has not settled yet) is written by the crash signals before the program
// dies, followed by a comment line that names the signal. A signal that lands in the middle
// of an append writes the rest of that append instead, so every line is in the file once.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace plat {

// The most the tail holds; a longer tail keeps its first whole lines.
constexpr size_t kRecordTailCapacity = 4096;

// Creates (truncates) path; false with the reason in error. One record file at a time.
bool OpenRecordFile(const std::string& path, std::string& error);
// Appends text (whole lines), which takes over the lines of the tail: the tail is empty
// afterwards. False when it cannot be written (the disk is full, the file is gone).
bool AppendRecord(const std::string& text);
// Text written only if the program dies on a signal: the pieces one after the other, as much
// of them as the tail holds, cut after a line end. Nothing is copied past the capacity.
void SetRecordTail(std::initializer_list<std::string_view> pieces);
// Also writes the tail when the program is told to stop (SIGINT, SIGTERM, SIGHUP), unless
// another handler (the SDL backend's) already turns those into a close. Call after the
// window system started.
void CatchStopSignals();
// The user's session ends (logoff, shutdown): the program may be ended at any moment from now
// on, so the tail and a comment saying so are written and the file is closed.
void EndRecordOnSessionEnd();
void CloseRecordFile();

// Whether two paths name one file (the same device and file number where it exists; else the
// same folder and name). For refusing an output that would overwrite an input.
bool IsSameFile(const std::string& a, const std::string& b);

// For the tests: called at each step of AppendRecord (0 to 4, 3 after each write) and of
// SetRecordTail (10 to 13) where a signal may land. Null removes it.
void SetRecordProbe(void (*probe)(int step));

}  // namespace plat
