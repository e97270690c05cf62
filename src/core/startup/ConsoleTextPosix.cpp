#include "core/startup/ConsoleText.h"

namespace quilloa {

// A terminal here takes the UTF-8 bytes as they are.
bool ConsoleText::toConsole(std::FILE*, const QString&)
{
    return false;
}

} // namespace quilloa
