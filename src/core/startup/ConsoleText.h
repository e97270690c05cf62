#pragma once

#include <QString>

#include <cstdio>

namespace quilloa {

// What the program prints at a terminal (help, version, a report or the reason it stopped).
// A console is written in its own characters, so Chinese reads right whatever code page it
// runs in; a file or a pipe gets UTF-8.
class ConsoleText
{
public:
    // `stream` is stdout or stderr.
    static void write(std::FILE* stream, const QString& text);
    static void writeLine(std::FILE* stream, const QString& text);

private:
    // Writes `text` to the console behind `stream`, if there is one; false when there is none,
    // and nothing was written.
    static bool toConsole(std::FILE* stream, const QString& text);
};

} // namespace quilloa
