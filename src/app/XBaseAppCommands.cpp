// The application's console commands. Until the full command set is in place, every line
// goes to the message hub as a command the console does not know.
#include "app/XBaseApp.h"

void XBaseApp::HandleCommand(const TokenList& tokens, const std::string& line) {
    PostAppMessage(line, MSG_CONSOLE_COMMAND, 0, 0, 0, 0);
}
