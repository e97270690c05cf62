#include "core/startup/ConsoleText.h"

#include <windows.h>

namespace quilloa {
namespace {

// The program is a windowed one, so a console it was started from is not its own: it is
// found through the parent process and written directly.
HANDLE parentConsole()
{
    static const HANDLE console = [] {
        if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED)
            return INVALID_HANDLE_VALUE;
        return CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    }();
    return console;
}

// The stream's own handle when it is a console; a redirected stream (a file, a pipe) is none.
HANDLE consoleOf(std::FILE* stream)
{
    const HANDLE own = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (own != nullptr && own != INVALID_HANDLE_VALUE)
        return GetConsoleMode(own, &mode) ? own : INVALID_HANDLE_VALUE;
    return parentConsole();
}

} // namespace

// Wide characters, so the console shows them in whatever code page it is set to.
bool ConsoleText::toConsole(std::FILE* stream, const QString& text)
{
    const HANDLE console = consoleOf(stream);
    if (console == INVALID_HANDLE_VALUE)
        return false;
    const auto* characters = reinterpret_cast<const wchar_t*>(text.utf16());
    DWORD left = DWORD(text.size());
    while (left > 0) {
        DWORD written = 0;
        if (!WriteConsoleW(console, characters, left, &written, nullptr) || written == 0)
            return true; // the console went away; the bytes would not reach it either
        characters += written;
        left -= written;
    }
    return true;
}

} // namespace quilloa
