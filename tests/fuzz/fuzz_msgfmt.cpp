// The tagged message: any text parses without harm, and a frame built from any header and
// fields is either refused or reads back field for field.
#include "fuzzsupport.h"

#include "foundation/clsmsgfmt.h"

FUZZ_INITIALISE

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Pieces in(data, size);
    // Any text between STX and ETX.
    clsMsgFmt any;
    any.SetMsg(Fuzz::Text(in.Next()));
    (void)any.GetField(QStringLiteral("JOB"));
    (void)any.NumFields();

    // Build, then parse what was built.
    QString header = Fuzz::Text(in.Next()).left(4);
    if (header.size() != 4)
        header = QStringLiteral("TEST");
    QList<MsgFrame::Field> fields;
    for (int i = 0; i < 6; ++i) {
        const QByteArray piece = in.Next();
        if (piece.isNull())
            break;
        const QString text = Fuzz::Text(piece);
        // Distinct three-letter tags, so the first-tag-wins rule does not hide a field.
        fields.append({QStringLiteral("T%1A").arg(i), text});
    }
    const QString frame = MsgFrame::Build(header, fields);
    bool sendable = MsgFrame::FitsField(header);
    for (const MsgFrame::Field& f : fields)
        sendable = sendable && MsgFrame::FitsField(f.value);
    if (!sendable) {
        FUZZ_CHECK(frame.isEmpty(), frame);
        return 0;
    }
    FUZZ_CHECK(MsgFrame::IsWholeFrame(frame), frame);
    clsMsgFmt parsed;
    parsed.SetMsg(frame.mid(1, frame.size() - 2));
    FUZZ_CHECK(parsed.IsMsgValid() || fields.isEmpty(), frame);
    for (const MsgFrame::Field& f : fields)
        FUZZ_CHECK(parsed.GetField(f.tag) == f.value, frame + QStringLiteral(" / ") + f.tag);
    return 0;
}
