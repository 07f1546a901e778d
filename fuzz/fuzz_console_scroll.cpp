// The console's paging against a plain model of what a reader sees: output printed, pages
// scrolled at different page heights, commands entered, in any order. The model follows
// the newest line, or holds on to the line at the bottom of the view while scrolled back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <optional>
#include <utility>

#include "text/CConsole.h"

namespace {

// Page heights the display modes and odd settings give: one line, two, 18, 30.
constexpr int kHeights[] = {20, 50, 300, 480};

struct Model {
    std::deque<uint32_t> ids;          // line ids, oldest first
    std::optional<uint32_t> anchor;    // bottom line of the view while scrolled back
    uint32_t nextId = 0;

    void Print()
    {
        ids.push_back(nextId++);
        while (ids.size() > CConsole::kMaxOutputLines)
            ids.pop_front();
    }
    // [first, end) on screen for that many visible lines.
    std::pair<size_t, size_t> Shown(size_t visibleLines) const
    {
        size_t visible = std::min(ids.size(), visibleLines);
        size_t end = ids.size();
        if (anchor) {
            auto it = std::find(ids.begin(), ids.end(), *anchor);
            // Gone, or too near the oldest line: the oldest page.
            end = it == ids.end() ? visible : std::max(size_t(it - ids.begin()) + 1, visible);
        }
        return {end - visible, end};
    }
    void Scroll(long long lines, size_t visibleLines)
    {
        auto [first, end] = Shown(visibleLines);
        long long wanted = static_cast<long long>(end) - lines;
        long long lowest = static_cast<long long>(end - first);
        size_t newEnd = size_t(std::clamp(wanted, lowest, static_cast<long long>(ids.size())));
        if (newEnd == ids.size())
            anchor.reset();
        else
            anchor = ids[newEnd - 1];
    }
};

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CConsole console;
    Model model;
    // Each operation: one byte of kind and page height, one of amount.
    for (size_t i = 0; i + 1 < size; i += 2) {
        int resy = kHeights[(data[i] >> 2) & 3];
        size_t visible = size_t(CConsole::VisibleLines(resy));
        int amount = int(data[i + 1] % 64) - 32;
        switch (data[i] & 3) {
            case 0:  // a burst of printed lines
                for (int k = 0; k <= data[i + 1] % 8; ++k) {
                    console.Print("line");
                    model.Print();
                }
                break;
            case 1:  // PageUp / PageDown or any amount
                console.ScrollOutput(amount, resy);
                model.Scroll(amount, visible);
                break;
            case 2:  // a command entered: ">x" printed, the view back at the newest line
                console.TypeCharacter('x');
                console.TypeCharacter(13);
                model.anchor.reset();
                model.Print();
                break;
            default:  // look at another page height
                break;
        }
        Check(console.GetOutput().size() == model.ids.size());
        Check(console.ShownLines(resy) == model.Shown(visible));
    }
    return 0;
}
