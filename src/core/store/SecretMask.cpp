#include "core/store/SecretMask.h"

#include <QRegularExpression>

namespace quilloa {

const QString& SecretMask::hidden()
{
    static const QString stars = QStringLiteral("***");
    return stars;
}

QString SecretMask::mask(const QString& text)
{
    // A keyword ending in "password" (password, pgpassword, sslpassword …) with its value:
    // quoted up to the closing quote, otherwise up to the next blank, "&" or quote.
    static const QRegularExpression keyword(
        QStringLiteral(
            R"(([A-Za-z_]*pass(?:word|wd)?\s*[=:]\s*)('(?:[^'\\]|\\.)*'?|"[^"]*"?|[^\s&'"]*))"),
        QRegularExpression::CaseInsensitiveOption);
    // scheme://user:password@host — the user stays, the password goes.
    static const QRegularExpression userInfo(
        QStringLiteral(R"(([A-Za-z][A-Za-z0-9+.-]*://[^/:@\s]*:)[^@\s]*@)"));
    QString masked = text;
    masked.replace(userInfo, QStringLiteral("\\1") + hidden() + QStringLiteral("@"));
    masked.replace(keyword, QStringLiteral("\\1") + hidden());
    return masked;
}

} // namespace quilloa
