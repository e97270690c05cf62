#include "core/store/server/ServerRemoval.h"

#include "core/store/sql/BoundQuery.h"

#include <QSqlQuery>
#include <QVariant>

#include <optional>

namespace quilloa {

StoreStatus ServerRemoval::remove(const StoreConnection& server, const QString& table, qint64 rowId,
                                  const QString& key)
{
    std::optional<int> gone;
    const StoreStatus ran = BoundQuery::read(
        server,
        QStringLiteral(
            "SELECT quilloa_remove(CAST(? AS text), CAST(? AS bigint), CAST(? AS citext))"),
        {table, rowId, key}, [&gone](const QSqlQuery& q) { gone = q.value(0).toInt(); });
    if (!ran.ok())
        return ran;
    if (gone.value_or(0) < 1)
        return StoreStatus::failure(StoreFault::NoRow, server.path());
    return StoreStatus::success();
}

} // namespace quilloa
