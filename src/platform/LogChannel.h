// The channel to the external log viewer "Tolvar V2": a datagram socket in a folder that only
// the current user can reach, so messages never leave the user's own session.
#pragma once

#include <cstddef>
#include <string>

namespace plat {

// Viewer name the framework looks for; the socket is named after it.
constexpr const char* kLogViewerName = "Tolvar V2";

// Hands one complete message (terminating zero included in its size) to a listening viewer
// of the same user; false when none listens. Looks the viewer up anew each call. A viewer
// that stops reading (its queue full for 100 ms) loses the message instead of stalling us.
bool SendToViewer(const char* text, size_t sizeWithZero);

// Path of the viewer socket for the current user (the viewer binds it).
std::string ViewerSocketPath();

// Viewer side: binds the socket and returns a descriptor, or -1 with a reason in error (also
// when another viewer already listens).
int OpenViewerSocket(std::string& error);
enum class ViewerReceive { Message, Timeout, Failed };
// Viewer side: waits for one message, at most timeoutMs (< 0 waits for ever); a signal
// ends the wait early as a timeout. The message comes without its terminating zero.
ViewerReceive ReceiveViewerMessage(int socket, std::string& message, int timeoutMs);
// Viewer side: closes and unlinks the socket.
void CloseViewerSocket(int socket);

}  // namespace plat
