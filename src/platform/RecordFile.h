// The file a recording is written to as the program runs. Every line goes to the file at
// once, so what was recorded is there however the program ends; the held-back tail (the
// lines the recorder has not settled yet) is written by the crash signals before the program
// dies, followed by a comment that names the signal.
#pragma once

#include <string>

namespace plat {

// Creates (truncates) path; false with the reason in error. One record file at a time.
bool OpenRecordFile(const std::string& path, std::string& error);
// Appends text; false when it cannot be written (the disk is full, the file is gone).
bool AppendRecord(const std::string& text);
// Text written only if the program dies on a signal (kept up to 4 KB).
void SetRecordTail(const std::string& text);
// Also writes the tail when the program is told to stop (SIGINT, SIGTERM, SIGHUP), unless
// another handler (the SDL backend's) already turns those into a close. Call after the
// window system started.
void CatchStopSignals();
void CloseRecordFile();

}  // namespace plat
