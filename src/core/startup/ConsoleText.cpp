#include "core/startup/ConsoleText.h"

namespace quilloa {

void ConsoleText::write(std::FILE* stream, const QString& text)
{
    if (toConsole(stream, text))
        return;
    std::fputs(text.toUtf8().constData(), stream);
    std::fflush(stream);
}

void ConsoleText::writeLine(std::FILE* stream, const QString& text)
{
    write(stream, text + QLatin1Char('\n'));
}

} // namespace quilloa
