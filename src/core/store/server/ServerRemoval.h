#pragma once

#include "core/store/StoreConnection.h"
#include "core/store/StoreResult.h"

#include <QString>

namespace quilloa {

// A room's deletion on a server, through the owner's function that ServerGuards makes.
class ServerRemoval
{
public:
    // Deletes the row `rowId` of `table` (the archive or a list), the archive's only while it
    // still holds `key`; NoRow when there is no such row.
    static StoreStatus remove(const StoreConnection& server, const QString& table, qint64 rowId,
                              const QString& key = QString());
};

} // namespace quilloa
