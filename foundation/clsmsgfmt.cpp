/*
 * Parses tagged messages into fields and builds frames in the same format. SetMsg records where
 * each field lies in its own copy of the text, and GetField later searches those places, so
 * nothing can be read before a successful SetMsg. In the other direction, Build checks every part
 * and wraps the text from Body in STX and ETX. Unsendable applies a wider character test to typed
 * text and words the refusal for the operator.
 */
#include "foundation/clsmsgfmt.h"

#include "foundation/captions.h"
#include "foundation/errors.h"

#include <limits>

namespace {

constexpr qint32 kSubscriptOutOfRange = 9;

void FailParse(qint32 number, const QString& description)
{
    Module_Common::SetError(number, description);
    Module_Common::ReportError(nullptr, QStringLiteral("SetMSg : "), false);
}

} // namespace

void clsMsgFmt::SetMsg(const QString& strMsg)
{
    // The old result is dropped before any check, so a failed parse cannot leave fields of the
    // previous message readable.
    msg_ = strMsg;
    fieldCount_ = 0;
    valid_ = false;
    pieces_.clear();

    // The first character is skipped (the header's first letter, as the server link hands the
    // text over); an empty text cannot give that.
    if (msg_.isEmpty()) {
        FailParse(Module_Common::ErrNo::InvalidArgument,
                  QStringLiteral("Invalid procedure call or argument"));
        return;
    }
    const QStringView body = QStringView(msg_).mid(1);
    header_ = body.left(4).toString();
    // For "MSAL|AGT5|" the header is "SAL|", restStart is 5 and rest is "AGT5|". The qMin keeps
    // restStart inside a text shorter than five characters.
    const qsizetype restStart = 1 + qMin<qsizetype>(4, body.size());
    const QStringView rest = QStringView(msg_).mid(restStart);

    // Pieces of rest split at "|": none for an empty rest, otherwise one more than the bars.
    const qsizetype pieceCount = rest.isEmpty() ? 0 : rest.count(u'|') + 1;
    // Checked before the cast, since the field count and the loop counter below are both qint16;
    // 32767 fields still pass.
    if (pieceCount - 1 > std::numeric_limits<qint16>::max()) {
        FailParse(Module_Common::ErrNo::Overflow, QStringLiteral("Overflow"));
        return;
    }
    fieldCount_ = static_cast<qint16>(pieceCount - 1);
    // An empty rest gives -1 and a rest without a bar gives 0; both fail, and the count stays
    // readable through NumFields.
    if (fieldCount_ < 1) {
        FailParse(kSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
        return;
    }

    // Every piece but the last is a field; the last one is left unparsed.
    pieces_.reserve(fieldCount_);
    qsizetype from = 0;
    for (qint16 i = 0; i < fieldCount_; ++i) {
        // A bar is found on every pass because fieldCount_ equals the number of bars in rest.
        const qsizetype bar = rest.indexOf(u'|', from);
        pieces_.append(Piece{restStart + from, bar - from});
        from = bar + 1;
    }
    valid_ = true;
}

QStringView clsMsgFmt::Tag(qsizetype i) const
{
    const Piece& p = pieces_[i];
    return QStringView(msg_).mid(p.start, qMin<qsizetype>(3, p.length));
}

QStringView clsMsgFmt::Value(qsizetype i) const
{
    // The index is not checked here; GetField keeps it within pieces_.
    const Piece& p = pieces_[i];
    if (p.length <= 3)
        return {};
    return QStringView(msg_).mid(p.start + 3, p.length - 3);
}

QString clsMsgFmt::GetField(const QString& strFieldName) const
{
    if (!valid_)
        return QString();
    for (qsizetype i = 0; i < pieces_.size(); ++i) {
        if (Tag(i) == strFieldName)
            return Value(i).toString();
    }
    return QString();
}

namespace MsgFrame {

QString Body(const QString& header, const QList<Field>& fields)
{
    // Counts the closing bar, then one bar per field: "MSAL" with AGT and "5" gives 4 + 1 + 5 = 10
    // characters.
    qsizetype total = header.size() + 1;
    for (const Field& f : fields)
        total += 1 + f.tag.size() + f.value.size();
    QString out;
    out.reserve(total);
    out += header;
    for (const Field& f : fields) {
        out += u'|';
        out += f.tag;
        out += f.value;
    }
    out += u'|';
    return out;
}

bool FitsField(QStringView text)
{
    for (const QChar c : text) {
        if (c == u'|' || c == STX || c == ETX)
            return false;
    }
    return true;
}

bool IsWholeFrame(QStringView text)
{
    // The size test comes first, so front and back are not called on an empty text and one
    // character cannot serve as both ends.
    if (text.size() < 2 || text.front() != STX || text.back() != ETX)
        return false;
    const QStringView inside = text.mid(1, text.size() - 2);
    return !inside.contains(STX) && !inside.contains(ETX);
}

QChar FirstUnsendable(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Wider than FitsField, which lets Chr(4) to Chr(6) through so that a field can carry
        // record-set text.
        if (u == u'|' || (u >= 2 && u <= 6))
            return c;
    }
    return QChar();
}

QString CharName(QChar c)
{
    if (c.unicode() < 32)
        return QStringLiteral("Chr(%1)").arg(c.unicode());
    return QLatin1Char('"') + c + QLatin1Char('"');
}

QString HoldsUnsendableText(const QString& name, QChar c)
{
    // Both arguments go in one arg call, so a "%2" inside name is not replaced.
    return Module_Main::CaptionText(1510, QStringLiteral("%1 holds %2, which cannot be sent.")).arg(name, CharName(c));
}

QString RemoveAndSendAgainText()
{
    return Module_Main::CaptionText(1511, QStringLiteral("Remove it and send again."));
}

QString Unsendable(const QList<NamedText>& texts)
{
    for (const NamedText& t : texts) {
        const QChar c = FirstUnsendable(t.text);
        if (!c.isNull())
            return HoldsUnsendableText(t.name, c) + QLatin1Char(' ') + RemoveAndSendAgainText();
    }
    return QString();
}

QString Build(const QString& header, const QList<Field>& fields)
{
    QString refused;
    if (!FitsField(header))
        refused = QStringLiteral("the header");
    for (const Field& f : fields) {
        if (!refused.isEmpty())
            break;
        // The tag is quoted in the report only if it fits itself; otherwise "(tag)" stands in for
        // it.
        if (!FitsField(f.tag) || !FitsField(f.value))
            refused = QStringLiteral("field ") + (FitsField(f.tag) ? f.tag : QStringLiteral("(tag)"));
    }
    if (!refused.isEmpty()) {
        Module_Common::ReportError(
            nullptr, QStringLiteral("Build Frame : "), false, Module_Common::ErrNo::InvalidArgument,
            QStringLiteral("A frame was not built: ") + refused + QStringLiteral(" of \"") +
                QString(header).remove(u'|').remove(STX).remove(ETX) +
                QStringLiteral("\" holds \"|\", Chr(2) or Chr(3)"));
        return QString();
    }
    return STX + Body(header, fields) + ETX;
}

QString Build(const QString& header, std::initializer_list<Field> fields)
{
    // The explicit QList selects the other overload; passing fields on unchanged would call this
    // one again.
    return Build(header, QList<Field>(fields));
}

QString FrameSafe(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'|' || (u >= 2 && u <= 6))
            continue;
        out.append(c);
    }
    return out;
}

} // namespace MsgFrame
