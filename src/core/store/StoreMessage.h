#pragma once

#include "core/store/StoreFault.h"

#include <QString>

class QSqlError;

namespace quilloa {

// Turns a failed store operation into plain Chinese that names the cause and what to do, so
// no engine text ever reaches the user. Every window shows store failures through this. It
// knows a failure only by its parts, so the status type can word itself through it.
class StoreMessage
{
public:
    // The failure `fault` of the file or server `path`; `detail` is the engine's own text.
    static QString of(StoreFault fault, const QString& path, const QString& detail);
    // Sorts an engine error into the fault the user can act on.
    static StoreFault faultOf(const QSqlError& error);
    // The same for a result code of the SQLite library and its message.
    static StoreFault faultOfCode(int code, const QString& detail);
    // `fault`, sorted from the engine's result `code`, as the file system around `path` shows
    // it when the engine folds several causes into that code (see SystemFault).
    static StoreFault faultAt(StoreFault fault, int code, const QString& path);
    // "“名称”最多 50 个字" for a value longer than its column; empty when `detail` is not about
    // a column limit.
    static QString limitOf(const QString& detail);
    // "“档案.dat”是较新版本的程序建立的（版本 2），本程序只认识到版本 1" for a store of a newer
    // program (StoreFault::TooNew, whose detail is `version`); `name` is the file or the server.
    static QString newerVersion(const QString& name, const QString& version);
    // What to do about a folder that could not be made or written, by the cause `fault`.
    static QString folderCause(StoreFault fault);
};

} // namespace quilloa
