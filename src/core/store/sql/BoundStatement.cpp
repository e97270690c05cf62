#include "core/store/sql/BoundStatement.h"

namespace quilloa {

// An empty text is stored as an empty text, never as NULL: a NULL would fall out of every
// comparison and LIKE a later search makes. Values that are not text pass unchanged.
QVariant BoundStatement::bindable(const QVariant& value)
{
    if (value.metaType().id() == QMetaType::QString && value.toString().isNull())
        return QVariant(QString(QLatin1String("")));
    return value;
}

void BoundStatement::bind(QSqlQuery& query, const QVariantList& values, Binding binding)
{
    for (int i = 0; i < int(values.size()); ++i)
        query.bindValue(i, binding == Binding::Typed ? bindable(values.at(i)) : values.at(i));
}

bool BoundStatement::exec(QSqlQuery& query, const QString& sql, const QVariantList& values,
                          Binding binding)
{
    if (!query.prepare(sql))
        return false;
    bind(query, values, binding);
    return query.exec();
}

} // namespace quilloa
