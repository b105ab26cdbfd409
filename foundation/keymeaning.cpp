/*
 * Reduces a key to the form the database compares, so two texts are one key exactly when their
 * reduced forms are equal. The road gives the default blanks and fold; KeyOf trims by the one,
 * then folds by the other, and SameKey compares two results. The overloads without a meaning ask
 * MainKeyMeaning at each call, so keys kept in a set match only those made under the same meaning.
 */
#include "keymeaning.h"

#include "foundation/database.h"

namespace Module_Common {

KeyMeaning RoadKeyMeaning(SqlDialect::Target target)
{
    switch (target) {
    case SqlDialect::Target::SQLite:
        return {SqlDialect::KeyBlanks(), KeyFold::Ascii};
    case SqlDialect::Target::PostgreSQL:
        return {SqlDialect::KeyBlanks(), KeyFold::Letters};
    case SqlDialect::Target::PassThrough:
        break;
    }
    return {QStringLiteral(" "), KeyFold::Letters};
}

QString KeyOf(QStringView text, const KeyMeaning& meaning)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && meaning.blanks.contains(text[from]))
        ++from;
    // A text of blanks alone has from at its end already, so this loop does nothing and the key is
    // empty.
    while (to > from && meaning.blanks.contains(text[to - 1]))
        --to;
    QString key = text.mid(from, to - from).toString();
    switch (meaning.fold) {
    case KeyFold::Ascii:
        for (QChar& c : key)
            if (c.unicode() >= 'a' && c.unicode() <= 'z')
                c = QChar(char16_t(c.unicode() - 32));
        break;
    case KeyFold::Letters:
        for (qsizetype i = 0; i < key.size(); ++i) {
            // One code point at a time, a surrogate pair as one.
            const char32_t u = key.at(i).isHighSurrogate() && i + 1 < key.size()
                                   ? QChar::surrogateToUcs4(key.at(i), key.at(i + 1))
                                   : key.at(i).unicode();
            const char32_t upper = QChar::toUpper(u);
            // A capital is written back only where it takes as many UTF-16 units as its letter, so
            // the length never changes here: "ß" stays, where Full makes it "SS".
            if (QChar::requiresSurrogates(u)) {
                if (QChar::requiresSurrogates(upper)) {
                    key[i] = QChar(QChar::highSurrogate(upper));
                    key[i + 1] = QChar(QChar::lowSurrogate(upper));
                }
                ++i;
            } else if (!QChar::requiresSurrogates(upper)) {
                key[i] = QChar(char16_t(upper));
            }
        }
        break;
    case KeyFold::Full:
        key = key.toUpper();
        break;
    }
    return key;
}

bool SameKey(QStringView a, QStringView b, const KeyMeaning& meaning) { return KeyOf(a, meaning) == KeyOf(b, meaning); }

bool SameKey(QStringView a, QStringView b) { return SameKey(a, b, MainKeyMeaning()); }

QString KeyOf(QStringView text) { return KeyOf(text, MainKeyMeaning()); }

} // namespace Module_Common
