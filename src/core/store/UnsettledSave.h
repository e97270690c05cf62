#pragma once

#include "core/store/StoreFault.h"

#include <QString>

namespace quilloa {

// A save on a server that went out unanswered and whose outcome could not be found out yet:
// told as such, never as a failure, and looked for before it is tried again (ArchiveStore).
// Such a save fails as StoreFault::TimedOut with one of these details, which are never shown.
class UnsettledSave
{
public:
    // `stalled`: the server's process that ran the attempt is there but does not end; otherwise
    // the server could not be asked at all.
    [[nodiscard]] static QString detail(bool stalled);
    [[nodiscard]] static bool is(StoreFault fault, const QString& detail);
    // What is known, in the user's words; `server` names the server.
    [[nodiscard]] static QString message(const QString& server, const QString& detail);
};

} // namespace quilloa
