#include "core/store/file/NameIndex.h"

#include "core/store/file/NameIndexTables.h"
#include "core/store/sql/BoundQuery.h"
#include "core/store/sql/BoundStatement.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <memory>

namespace quilloa {
namespace {

// Ranks candidates without counting every row of a common character.
constexpr int kCountCap = 20000;
// A typed text longer than this is narrowed by its first characters; the LIKE does the rest.
constexpr int kCharactersTried = 6;
constexpr int kCountsKept = 20000;

// How many index rows a character of a store file was found to have: exactly, or at least
// that many when the count stopped at its limit.
struct CharacterCount
{
    qint64 atLeast = 0;
    bool exact = false;
};

// Index rows for the records whose rows lie in a range (the two bound values), as the insert
// trigger makes them; sorted, so a large range adds to the index's end instead of all over it.
QStringList fillStatements()
{
    return {
        QStringLiteral(
            "INSERT OR IGNORE INTO [档案_姓名字] SELECT lower(substr(a.[姓名], s.[序号], 1)), "
            "a.rowid, a.[姓名], a.[日期], a.[名称] FROM [档案] AS a CROSS JOIN [档案_序号] AS s "
            "WHERE a.rowid > ? AND a.rowid <= ? AND s.[序号] <= length(a.[姓名]) "
            "AND a.[日期] IS NOT NULL ORDER BY 1, 2"),
        QStringLiteral("INSERT OR IGNORE INTO [档案_姓名字] SELECT '', rowid, [姓名], [日期], "
                       "[名称] FROM [档案] WHERE rowid > ? AND rowid <= ? AND length([姓名]) > "
                       "%1 AND [日期] IS NOT NULL ORDER BY rowid")
            .arg(NameIndexTables::kIndexedLength),
    };
}

QHash<QString, CharacterCount>& countsFound()
{
    static QHash<QString, CharacterCount> counts;
    return counts;
}

// The state of a held connection's file in which the index was last found able to answer.
struct FoundAnswer
{
    std::optional<DirectRows::View> seen;
};

} // namespace

bool NameIndex::isOneCharacter(const QString& nameText)
{
    const QList<uint> characters = nameText.toUcs4();
    return characters.size() == 1 && characters.first() != U'%' && characters.first() != U'_' &&
           characters.first() != 0 && !QChar::isSurrogate(characters.first());
}

StoreResult<bool> NameIndex::isComplete(const StoreConnection& file)
{
    // Nothing to build on a server: it searches with its own indexes.
    if (file.isServer())
        return true;
    bool complete = false;
    const StoreStatus read = BoundQuery::read(
        file, QStringLiteral("SELECT [已建至] >= [建至] FROM [档案_姓名字进度] LIMIT 1"), {},
        [&complete](const QSqlQuery& q) { complete = q.value(0).toBool(); });
    if (!read.ok())
        return read;
    return complete;
}

namespace {

struct Progress
{
    qint64 done = 0;
    qint64 target = 0;
};

std::optional<Progress> progressOf(QSqlDatabase& db, QSqlError* error)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT [已建至], [建至] FROM [档案_姓名字进度] LIMIT 1")) ||
        !query.next()) {
        *error = query.lastError();
        return std::nullopt;
    }
    return Progress{query.value(0).toLongLong(), query.value(1).toLongLong()};
}

// Indexes the records of rows (from, to], inside the caller's transaction.
bool indexRecords(QSqlQuery& query, qint64 from, qint64 to)
{
    for (const QString& sql : fillStatements()) {
        if (!BoundStatement::exec(query, sql, {from, to}))
            return false;
    }
    return true;
}

// Indexes batch after batch from where the progress stands, at least one, until every record is
// indexed, `until` has expired or the caller stops; how far it got, or none on a failure.
std::optional<qint64> indexBatches(QSqlQuery& query, const Progress& progress, int records,
                                   const QDeadlineTimer& until,
                                   const std::function<bool()>& stopped)
{
    qint64 next = progress.done;
    while (next < progress.target) {
        const qint64 from = next;
        next = std::min(progress.target, from + qint64(records));
        if (!indexRecords(query, from, next))
            return std::nullopt;
        if (until.hasExpired() || (stopped && stopped()))
            break;
    }
    return next;
}

} // namespace

StoreResult<bool> NameIndex::build(const StoreConnection& file, int records,
                                   const QDeadlineTimer& until)
{
    if (file.isServer())
        return true;
    StoreResult<QSqlDatabase> db = file.database();
    if (!db.ok())
        return StoreStatus(db);
    QSqlDatabase connection = db.value();
    const StoreResult<bool> built = build(connection, file.path(), records, until);
    // As after any failed operation, the store is opened afresh for the next one.
    if (!built.ok()) {
        if (built.fault() == StoreFault::Busy)
            StoreConnection::noteBusy(file.path());
        file.operationFailed();
    }
    return built;
}

StoreResult<bool> NameIndex::build(QSqlDatabase& db, const QString& path, int records,
                                   const QDeadlineTimer& until,
                                   const std::function<bool()>& stopped)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return StoreStatus::failure(query.lastError(), path);
    QSqlError error;
    const std::optional<Progress> progress = progressOf(db, &error);
    // What is indexed and how far goes into one transaction: a program closed half way leaves
    // both as they were.
    const std::optional<qint64> next =
        progress ? indexBatches(query, *progress, records, until, stopped) : std::nullopt;
    const bool stop = next && stopped && stopped();
    bool ok = next && !stop;
    if (ok && *next > progress->done)
        ok = BoundStatement::exec(
            query, QStringLiteral("UPDATE [档案_姓名字进度] SET [已建至] = ?"), {*next});
    if (ok && query.exec(QStringLiteral("COMMIT")))
        return *next >= progress->target;
    if (!error.isValid())
        error = query.lastError();
    // After some failures the engine has rolled back already; then this finds nothing to undo.
    query.exec(QStringLiteral("ROLLBACK"));
    if (stop)
        return false;
    return StoreStatus::failure(error, path);
}

QStringList NameIndex::literalCharacters(const QString& nameText)
{
    // As the store receives the text: a NUL ends it, an unpaired surrogate becomes U+FFFD.
    const QString sent = QString::fromUtf8(nameText.section(QChar(0), 0, 0).toUtf8());
    QStringList characters;
    for (char32_t c : sent.toUcs4()) {
        if (c == U'%' || c == U'_')
            continue;
        if (c >= U'A' && c <= U'Z')
            c += U'a' - U'A';
        const QString character = QString::fromUcs4(&c, 1);
        if (!characters.contains(character))
            characters << character;
    }
    return characters;
}

bool NameIndex::answersExactly(const StoreConnection& file)
{
    if (file.kept<FoundAnswer>()->seen)
        return true;
    bool usable = false;
    DirectRows::View seen;
    const StoreStatus checked = DirectRows::read(
        file,
        QStringLiteral("SELECT (SELECT [已建至] >= [建至] FROM [档案_姓名字进度] LIMIT 1) AND "
                       "NOT EXISTS (SELECT 1 FROM [档案_姓名字] WHERE [字] = '')"),
        {}, [&usable](const DirectRow& r) { usable = r.integer(0) != 0; }, &seen);
    if (!checked.ok() || !usable)
        return false;
    // Asked again: the read may have opened the connection that keeps the answer.
    if (seen.known)
        file.kept<FoundAnswer>()->seen = seen;
    return true;
}

bool NameIndex::answeredAt(const StoreConnection& file, const DirectRows::View& seen)
{
    const std::shared_ptr<FoundAnswer> found = file.kept<FoundAnswer>();
    return seen.known && found->seen && *found->seen == seen;
}

void NameIndex::forget(const StoreConnection& file)
{
    file.kept<FoundAnswer>()->seen.reset();
}

std::optional<QString> NameIndex::rarestCharacter(const StoreConnection& file,
                                                  const QString& nameText)
{
    // A server answers the plain query from its own indexes; the character index lives only
    // in store files.
    if (file.isServer())
        return std::nullopt;
    const QStringList characters = literalCharacters(nameText);
    if (characters.isEmpty())
        return std::nullopt;
    if (!answersExactly(file))
        return std::nullopt;
    if (characters.size() == 1)
        return characters.first();
    // Later characters first: the surname, typed first, is usually the commonest, so the
    // rarer ones counted before it cap its count low. Each is counted only up to the fewest
    // found so far, and on a tie the later one stays.
    std::optional<QString> rarest;
    qint64 fewest = kCountCap;
    const QStringList tried = characters.mid(0, kCharactersTried);
    for (auto character = tried.crbegin(); character != tried.crend(); ++character) {
        if (rarest && fewest == 0)
            break;
        // A count found before is used again: a stale one can only choose a slower way to the
        // same rows, never other rows.
        const QString key = file.path() + QLatin1Char('\n') + *character;
        const auto known = countsFound().constFind(key);
        qint64 count = -1;
        if (known != countsFound().cend() && (known->exact || known->atLeast >= fewest)) {
            count = std::min(known->atLeast, fewest);
        } else {
            const StoreStatus counted = BoundQuery::read(
                file,
                QStringLiteral(
                    "SELECT count(*) FROM (SELECT 1 FROM [档案_姓名字] WHERE [字] = ? LIMIT ?)"),
                {*character, fewest},
                [&count](const QSqlQuery& q) { count = q.value(0).toLongLong(); });
            if (!counted.ok())
                return std::nullopt;
            if (countsFound().size() > kCountsKept)
                countsFound().clear();
            countsFound().insert(key, {count, count < fewest});
        }
        if (!rarest || count < fewest) {
            rarest = *character;
            fewest = count;
        }
    }
    return rarest;
}

} // namespace quilloa
