#pragma once
// The tagged message: the one frame format between the operator client and the call-center
// server.
//
//   Chr(2) HEAD |TAGvalue |TAGvalue ... | Chr(3)
//
// a 4-character header, then per field "|", a 3-letter tag and the value (no "|", Chr(2) or
// Chr(3) inside, nothing escaped), then a closing "|". clsMsgFmt parses the text between a
// frame's Chr(2) and Chr(3); MsgFrame builds whole frames for the server link and the server
// stand-in.
#include <QList>
#include <QString>
#include <QStringView>

#include <initializer_list>

// One parsed message. The parser keeps the old behaviour the server and the commands grew up
// with: the first field with a tag wins, an absent tag reads "", tags compare with case, and the
// text after the last "|" is never a field (so a frame without its closing "|" loses its last
// field).
class clsMsgFmt {
public:
    clsMsgFmt() = default;

    // The value of the first field tagged strFieldName; "" when there is none or the last parse
    // failed.
    QString GetField(const QString& strFieldName) const;
    // True only after a complete parse.
    bool IsMsgValid() const { return valid_; }
    // What the parse took as header: the 2nd to 5th characters of the text (for "MSAL|..." that
    // is "SAL|").
    QString MsgHeader() const { return header_; }
    // The field count in decimal ("2"; "-1" after a text with nothing after its header).
    QString NumFields() const { return QString::number(fieldCount_); }
    // Parses the text between a frame's Chr(2) and Chr(3); success is read from IsMsgValid.
    // A failure is reported under "SetMSg : " (no window, no box).
    void SetMsg(const QString& strMsg);

    // The text last given to SetMsg.
    const QString& MsgText() const { return msg_; }

private:
    struct Piece {
        qsizetype start = 0; // into msg_
        qsizetype length = 0;
    };
    QStringView Tag(qsizetype i) const;
    QStringView Value(qsizetype i) const;

    QString msg_;
    QString header_;
    bool valid_ = false;
    qint16 fieldCount_ = 0;
    // The parsed fields, as places in msg_ (tag list and value list in one): a field's tag is the
    // first 3 characters of its piece, its value the rest.
    QList<Piece> pieces_;
};

// Frame building, shared by the server link and the server stand-in.
namespace MsgFrame {

inline constexpr QChar STX = QChar(2);
inline constexpr QChar ETX = QChar(3);

struct Field {
    QString tag;   // 3 letters; an empty tag with an empty value writes an empty piece ("||")
    QString value; // written as it stands; it may not hold "|", Chr(2) or Chr(3)
};

// Chr(2) + header + ("|" + tag + value) per field + "|" + Chr(3). Nothing in the format
// escapes, so a header, tag or value holding "|", Chr(2) or Chr(3) would cut a field or add a
// frame: such a frame is not built. The result is then "" and the refusal is reported under
// "Build Frame : " with the tag of the field.
QString Build(const QString& header, std::initializer_list<Field> fields);
QString Build(const QString& header, const QList<Field>& fields);
// The same without Chr(2) and Chr(3): the text clsMsgFmt::SetMsg is given. It checks nothing
// (the socket log's masked copies of frames are made with it).
QString Body(const QString& header, const QList<Field>& fields);
// True when the text holds none of "|", Chr(2) and Chr(3): a frame can carry it in one field.
bool FitsField(QStringView text);
// True when the text is exactly one frame: Chr(2) first, Chr(3) last, neither inside.
bool IsWholeFrame(QStringView text);
// The first character of the text that no frame field, record set or statement batch can
// carry ("|" and Chr(2) to Chr(6)); a null QChar when there is none.
QChar FirstUnsendable(QStringView text);
// How a message to the operator names such a character: "\"|\"" or "Chr(4)".
QString CharName(QChar c);
// A text the operator typed, under the name the operator knows its box by.
struct NamedText {
    QString name;
    QString text;
};
// "" when every text can be sent as it stands; otherwise what the operator is told about the
// first one that cannot (its name and the character), in the chosen language, e.g.
// "Guest Name holds \"|\", which cannot be sent. Remove it and send again."
QString Unsendable(const QList<NamedText>& texts);
// Its two sentences: what the box holds ("Guest Name holds \"|\", which cannot be sent."), and
// what to do ("Remove it and send again.").
QString HoldsUnsendableText(const QString& name, QChar c);
QString RemoveAndSendAgainText();
// A value a frame (and the record-set text inside it) can carry: "|" and Chr(2) to Chr(6)
// removed. Only the server stand-in uses it, for the data it makes up itself.
QString FrameSafe(const QString& text);

} // namespace MsgFrame
