// F3's pictures of a page: "shot.igf" (the framework's image file, each shot replacing the one
// before) and a PNG beside it that never replaces an earlier one, named after the program and
// the second it was taken ("trn6-20270103-142501.png"; "-2", "-3", ... for more in that second).
// Both are written into a folder of the player's: never through a symbolic link, never into
// anything but a plain file, never blocking on a FIFO.
#pragma once

#include <ctime>
#include <string>

class CGfxPage;

class CScreenshot {
public:
    // Most PNG shots one second can take before the names run out (the "-N" counter).
    static constexpr int kMaxShotsPerSecond = 1000;

    // igfPath: where "shot.igf" goes; the PNG goes into the same folder. prefix starts its name.
    CScreenshot(std::string igfPath, std::string prefix);

    // Grabs the page (with its palette) and writes both files, the PNG with the first free name
    // of the second when. True when both were written; each failure is logged and kept in
    // Error(), and a written file's path stays in IgfPath() / PngPath().
    bool Save(CGfxPage& page, const std::tm& when);

    bool IgfSaved() const { return igfSaved; }
    const std::string& IgfPath() const { return igfPath; }
    // The PNG written by the last Save; "" when none was.
    const std::string& PngPath() const { return pngPath; }
    // Why the last Save did not write both ("" when it did).
    const std::string& Error() const { return error; }

    // The name of the n-th PNG (from 1) taken in the second when: prefix-YYYYMMDD-HHMMSS.png,
    // then prefix-YYYYMMDD-HHMMSS-n.png from the second on.
    static std::string PngName(const std::string& prefix, const std::tm& when, int n);
    // The local time now, for Save.
    static std::tm Now();

private:
    std::string igfPath, prefix;
    bool igfSaved = false;
    std::string pngPath, error;
};
