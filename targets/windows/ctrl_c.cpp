// Added by the course's build to every Windows program: Ctrl-C at the console, as Windows has it.
//
// At Ctrl-C (or Ctrl-Break) Windows ends a console program with the status STATUS_CONTROL_C_EXIT,
// so that whoever started it sees that it was interrupted. Wine's own handler ends it with status
// 0 instead, as if the program had done its work (Wine 8 says so itself, in its "fixme" message
// "Terminating process ... on event 0"). This handler does what Windows does; wine-run, beside
// this file, then ends as a Linux program ends at Ctrl-C.
#include <windows.h>

namespace {

BOOL WINAPI onConsoleEvent(DWORD event)
{
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
        // At once, as the default handler does: nothing more of the program runs.
        TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
    }
    return FALSE; // another event (the console closed): the next handler's
}

// Before main, as the C runtime sets up the program.
[[gnu::constructor]] void handleCtrlC()
{
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

} // namespace
