#include "platform/terminal.h"

namespace orv::platform {

// Programs such as Notepad show a file of LF line ends as one long line;
// output is written with CR LF whether it goes to the console or not.
std::string_view TextLineEnd() { return "\r\n"; }

bool IsSystemHelpSwitch(std::string_view argument) { return argument == "/?"; }

}  // namespace orv::platform
