#include "core/store/file/NameIndexTables.h"

#include "core/store/sql/BoundStatement.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace quilloa {
namespace {

// The index is small beside the records: a few rows of (character, row, name, date, key) per
// record, ordered by character then row, so the rows of one character come in saving order.
// Records without a visit date are left out: no search can find them (the date is matched
// with LIKE, which never matches NULL), and a one-character search then reads the keys alone.
const char* const kTables[] = {
    "CREATE TABLE IF NOT EXISTS [档案_序号] ([序号] INTEGER PRIMARY KEY)",
    "CREATE TABLE IF NOT EXISTS [档案_姓名字] ([字] TEXT NOT NULL, [行] INTEGER NOT NULL, "
    "[姓名] TEXT, [日期] TEXT, [名称] TEXT, PRIMARY KEY ([字], [行])) WITHOUT ROWID",
    // Records up to 建至 were stored before the triggers; those up to 已建至 are indexed.
    "CREATE TABLE IF NOT EXISTS [档案_姓名字进度] ([已建至] INTEGER NOT NULL, "
    "[建至] INTEGER NOT NULL)",
};

// `row` is new or old; the overlong marker '' stands for a name longer than kIndexedLength.
QString insertCharacters(const QString& row)
{
    return QStringLiteral(
               "INSERT OR IGNORE INTO [档案_姓名字] SELECT lower(substr(%1.[姓名], [序号], 1)), "
               "%1.rowid, %1.[姓名], %1.[日期], %1.[名称] FROM [档案_序号] "
               "WHERE [序号] <= length(%1.[姓名]) AND %1.[日期] IS NOT NULL; "
               "INSERT OR IGNORE INTO [档案_姓名字] SELECT '', %1.rowid, %1.[姓名], %1.[日期], "
               "%1.[名称] WHERE length(%1.[姓名]) > %2 AND %1.[日期] IS NOT NULL;")
        .arg(row)
        .arg(NameIndexTables::kIndexedLength);
}

QString deleteCharacters(const QString& row)
{
    return QStringLiteral("DELETE FROM [档案_姓名字] WHERE [行] = %1.rowid AND [字] IN "
                          "(SELECT lower(substr(%1.[姓名], [序号], 1)) FROM [档案_序号] "
                          "WHERE [序号] <= length(%1.[姓名]) UNION ALL SELECT '');")
        .arg(row);
}

QStringList triggers()
{
    const QString old = QStringLiteral("old");
    const QString fresh = QStringLiteral("new");
    // Any update, not only one of the name: the index copies date and key, and a rowid may
    // change.
    return {
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS [档案_姓名字_增] AFTER INSERT ON [档案] "
                       "BEGIN %1 END")
            .arg(insertCharacters(fresh)),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS [档案_姓名字_删] AFTER DELETE ON [档案] "
                       "BEGIN %1 END")
            .arg(deleteCharacters(old)),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS [档案_姓名字_改] AFTER UPDATE ON [档案] "
                       "BEGIN %1 %2 END")
            .arg(deleteCharacters(old), insertCharacters(fresh)),
    };
}

const char* const kObjects[] = {
    "DROP TRIGGER IF EXISTS [档案_姓名字_增]", "DROP TRIGGER IF EXISTS [档案_姓名字_删]",
    "DROP TRIGGER IF EXISTS [档案_姓名字_改]", "DROP TABLE IF EXISTS [档案_姓名字]",
    "DROP TABLE IF EXISTS [档案_姓名字进度]",  "DROP TABLE IF EXISTS [档案_序号]",
};

// Whether the store's index is the one this program keeps (an earlier build indexed records
// without a date too, which the one-character search no longer checks for).
bool isCurrent(QSqlDatabase& db)
{
    QSqlQuery query(db);
    return BoundStatement::exec(query,
                                QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"),
                                {QStringLiteral("档案_姓名字_增")}) &&
           query.next() &&
           query.value(0).toString().contains(insertCharacters(QStringLiteral("new")));
}

// The last record the index should hold with a character, among rows `condition` picks.
std::optional<QVariantList> lastIndexable(QSqlDatabase& db, const QString& condition, qint64 row)
{
    QSqlQuery query(db);
    if (!BoundStatement::exec(
            query,
            QStringLiteral("SELECT lower(substr(\"姓名\", 1, 1)), rowid, \"姓名\", "
                           "\"日期\", \"名称\" FROM \"档案\" WHERE \"日期\" IS NOT "
                           "NULL AND length(\"姓名\") > 0 AND ") +
                condition + QStringLiteral(" ORDER BY rowid DESC LIMIT 1"),
            {row}) ||
        !query.next())
        return std::nullopt;
    QVariantList values;
    for (int column = 0; column < 5; ++column)
        values << query.value(column);
    return values;
}

bool holds(QSqlDatabase& db, const QVariantList& record)
{
    QSqlQuery query(db);
    // The record's own values, a NULL key included, are looked for as they are stored.
    return BoundStatement::exec(query,
                                QStringLiteral("SELECT 1 FROM \"档案_姓名字\" WHERE \"字\" = ? AND "
                                               "\"行\" = ? AND \"姓名\" IS ? AND \"日期\" IS ? AND "
                                               "\"名称\" IS ?"),
                                record, BoundStatement::Binding::AsStored) &&
           query.next();
}

// Whether the records still carry the row numbers the index holds them under. A VACUUM by
// another tool, or a reload from a dump, may number the rows afresh without firing a trigger;
// every record after the first gap then moves, the last one included. So the last record the
// index should hold must sit in it under its own row with its own texts: two lookups, cheap
// enough for every opening.
bool keepsRowNumbers(QSqlDatabase& db)
{
    QSqlQuery progress(db);
    if (!progress.exec(
            QStringLiteral("SELECT \"已建至\", \"建至\" FROM \"档案_姓名字进度\" LIMIT 1")) ||
        !progress.next())
        return false;
    const qint64 built = progress.value(0).toLongLong();
    const qint64 before = progress.value(1).toLongLong();
    progress = QSqlQuery();
    // Records after `before` came through the triggers; those up to `built` were filled in.
    std::optional<QVariantList> last = lastIndexable(db, QStringLiteral("rowid > ?"), before);
    if (!last)
        last = lastIndexable(db, QStringLiteral("rowid <= ?"), built);
    return !last || holds(db, *last);
}

} // namespace

bool NameIndexTables::isSound(QSqlDatabase& db)
{
    return db.tables().contains(QStringLiteral("档案_姓名字进度")) && isCurrent(db) &&
           keepsRowNumbers(db);
}

QSqlError NameIndexTables::create(QSqlDatabase& db)
{
    if (!db.tables().contains(QStringLiteral("档案")) || isSound(db))
        return QSqlError();
    const bool existed = db.tables().contains(QStringLiteral("档案_姓名字进度"));
    QSqlQuery query(db);
    QStringList statements;
    for (const char* statement : kObjects) {
        if (existed)
            statements << QString::fromUtf8(statement);
    }
    for (const char* statement : kTables)
        statements << QString::fromUtf8(statement);
    for (int position = 1; position <= kIndexedLength; ++position)
        statements << QStringLiteral("INSERT OR IGNORE INTO [档案_序号] VALUES (%1)").arg(position);
    statements << triggers();
    // Records already stored are those up to the largest row now; later ones come through
    // the triggers.
    statements << QStringLiteral(
        "INSERT INTO [档案_姓名字进度] SELECT 0, coalesce(max(rowid), 0) FROM [档案]");
    for (const QString& statement : statements) {
        if (!query.exec(statement))
            return query.lastError();
    }
    return QSqlError();
}

void NameIndexTables::ensure(QSqlDatabase& db)
{
    if (!db.tables().contains(QStringLiteral("档案")) || isSound(db))
        return;
    // All or nothing: triggers without the progress row would leave older records unindexed
    // while searches trusted the index.
    if (!db.transaction())
        return;
    if (create(db).isValid() || !db.commit())
        db.rollback();
}

QSqlError NameIndexTables::leaveToBuild(QSqlDatabase& db)
{
    QSqlQuery query(db);
    for (const char* sql :
         {"DELETE FROM [档案_姓名字]", "UPDATE [档案_姓名字进度] SET [已建至] = 0, [建至] = "
                                       "(SELECT coalesce(max(rowid), 0) FROM [档案])"}) {
        if (!query.exec(QString::fromUtf8(sql)))
            return query.lastError();
    }
    return QSqlError();
}

} // namespace quilloa
