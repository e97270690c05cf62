#pragma once

#include <QString>

namespace quilloa {

// How a server is named to the user, and so in a status's path: a failure's message is worded
// for a server or for a file by that name alone, below everything that knows a location.
class ServerLabel
{
public:
    static QString prefix() { return QStringLiteral("数据库服务器"); }
    // Whether a status path names a server rather than a file.
    static bool names(const QString& path) { return path.startsWith(prefix()); }
};

} // namespace quilloa
