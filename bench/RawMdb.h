#pragma once

#include <QString>

namespace quilloa::bench {

// The same table read straight through libmdb, every column bound: the floor under reading
// the older program's store.
class RawMdb
{
public:
    // The rows read, or -1 when the file or table cannot be read.
    static qint64 readTable(const QString& file, const QString& table);
};

} // namespace quilloa::bench
