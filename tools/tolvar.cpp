// Log viewer "Tolvar V2": receives the diagnostic messages of Velkor programs run by the same
// user and prints each one as it arrives. Ctrl+C ends it.
#include <csignal>
#include <cstdio>
#include <string>

#include "platform/Latin1.h"
#include "platform/LogChannel.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
constexpr int kPollMs = 250;  // how quickly Ctrl+C is noticed

void OnSignal(int) { g_stop = 1; }

// Messages may quote outside input (file contents, typed text): control characters other
// than line feed and tab are shown as \xNN so they cannot steer the terminal.
std::string Printable(const std::string& message) {
    std::string out;
    for (unsigned char c : message) {
        if (c < 0x20 && c != '\n' && c != '\t') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        } else if (c == 0x7F || (c >= 0x80 && c < 0xA0)) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        } else {
            out += char(c);
        }
    }
    return plat::ToUtf8(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        std::printf("usage: %s\nPrints the log messages of Velkor programs of this user (%s).\n"
                    "Ctrl+C ends it.\n", argv[0], plat::ViewerSocketPath().c_str());
        return argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help") ? 0 : 2;
    }
    std::string error;
    int socket = plat::OpenViewerSocket(error);
    if (socket < 0) {
        std::fprintf(stderr, "tolvar: cannot listen: %s\n", error.c_str());
        return 1;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::fprintf(stderr, "%s listening on %s (Ctrl+C ends)\n", plat::kLogViewerName, plat::ViewerSocketPath().c_str());
    int status = 0;
    while (!g_stop) {
        std::string message;
        plat::ViewerReceive result = plat::ReceiveViewerMessage(socket, message, kPollMs);
        if (result == plat::ViewerReceive::Failed) {
            std::fprintf(stderr, "tolvar: receiving failed; stopping\n");
            status = 1;
            break;
        }
        if (result == plat::ViewerReceive::Message) {
            std::string text = Printable(message);
            std::fwrite(text.data(), 1, text.size(), stdout);
            std::fflush(stdout);
        }
    }
    plat::CloseViewerSocket(socket);
    return status;
}
