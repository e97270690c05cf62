#include "core/text/SecretMask.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <array>

namespace quilloa {
namespace {

// Edits (insert, delete, change, swap of neighbours) that turn `a` into `b`.
int editDistance(const QString& a, const QString& b)
{
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    QList<QList<int>> d(n + 1, QList<int>(m + 1, 0));
    for (qsizetype i = 0; i <= n; ++i)
        d[i][0] = int(i);
    for (qsizetype j = 0; j <= m; ++j)
        d[0][j] = int(j);
    for (qsizetype i = 1; i <= n; ++i) {
        for (qsizetype j = 1; j <= m; ++j) {
            const int change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[n][m];
}

// A keyword the writer meant as a password: any spelling near "password" (pasword,
// passwort, pwd …), or one hidden behind %-escapes that a URI reader would decode.
bool meansPassword(const QString& keyword)
{
    const QString key = QUrl::fromPercentEncoding(keyword.toUtf8()).toLower();
    if (keyword.contains(QLatin1Char('%')))
        return true;
    static const std::array<QLatin1String, 4> kParts{QLatin1String("pass"), QLatin1String("pwd"),
                                                     QLatin1String("pw"), QLatin1String("secret")};
    for (const QLatin1String part : kParts)
        if (key.contains(part))
            return true;
    const QString tail = key.right(8);
    return key.size() >= 5 && editDistance(tail, QStringLiteral("password")) <= 2;
}

// scheme://user:password@host — the user stays, the password goes, up to the last "@" of the
// line, since a password may itself hold "@", "/" or a blank.
QString maskUserInfo(const QString& text)
{
    static const QRegularExpression userInfo(
        QStringLiteral(R"(([A-Za-z][A-Za-z0-9+.-]*://[^/:@\s]*:)[^\n]*@)"));
    QString masked = text;
    masked.replace(userInfo, QStringLiteral("\\1") + SecretMask::hidden() + QStringLiteral("@"));
    return masked;
}

// Where an unquoted password value ends: at "&", a line end, or the next keyword=value word
// (a password typed with a blank in it is hidden whole).
qsizetype unquotedEnd(const QString& text, qsizetype from)
{
    static const QRegularExpression nextWord(
        QStringLiteral(R"(&|\n|\s+[A-Za-z_][A-Za-z0-9_]*\s*=)"));
    const QRegularExpressionMatch next = nextWord.match(text, from);
    return next.hasMatch() ? next.capturedStart() : text.size();
}

qsizetype valueEnd(const QString& text, qsizetype from)
{
    if (from >= text.size())
        return from;
    const QChar quote = text[from];
    if (quote == QLatin1Char('\'') || quote == QLatin1Char('"')) {
        for (qsizetype i = from + 1; i < text.size(); ++i) {
            if (text[i] == QLatin1Char('\\') && quote == QLatin1Char('\''))
                ++i;
            else if (text[i] == quote)
                return i + 1;
        }
        // An unclosed quote: everything after it may be the secret.
        return text.size();
    }
    return unquotedEnd(text, from);
}

} // namespace

const QString& SecretMask::hidden()
{
    static const QString stars = QStringLiteral("***");
    return stars;
}

QString SecretMask::mask(const QString& text)
{
    static const QRegularExpression keyword(
        QStringLiteral(R"(([A-Za-z_%][A-Za-z0-9_%.-]*)(\s*[=:]\s*))"));
    const QString source = maskUserInfo(text);
    QString masked;
    qsizetype done = 0;
    auto match = keyword.globalMatch(source);
    while (match.hasNext()) {
        const QRegularExpressionMatch word = match.next();
        if (word.capturedStart() < done || !meansPassword(word.captured(1)))
            continue;
        const qsizetype valueStart = word.capturedEnd();
        // "scheme://" is no keyword, and a value already hidden stays as it is.
        if (source.mid(valueStart, hidden().size()) == hidden() ||
            source.mid(word.capturedStart(2), 3) == QLatin1String("://"))
            continue;
        masked += source.mid(done, valueStart - done) + hidden();
        done = valueEnd(source, valueStart);
    }
    return masked + source.mid(done);
}

} // namespace quilloa
