#pragma once
// The log of a stand-in: one line per event, with the time, to a file, to stderr when asked,
// and kept in memory for tests. Control characters of the protocol are written visibly, and
// password values in SQL text are masked before anything is written.
#include <QString>
#include <QStringList>

class StandinLog {
public:
    // Appends to this file from now on ("" = no file). The folder is created when missing.
    void SetFile(const QString& path);
    void SetEcho(bool toStderr) { echo_ = toStderr; }
    void Write(const QString& text);
    QStringList Lines() const { return lines_; }

    // Chr(2)..Chr(6) as <STX>, <ETX>, <EOT>, <ENQ>, <ACK>; other control characters as <xx>.
    static QString Visible(const QString& text);
    // Every value compared with or assigned to a column whose name holds "password" becomes
    // '***' ("sUserPassword = 'abc'" -> "sUserPassword = '***'").
    static QString MaskPasswords(const QString& sql);

    // Lines kept in memory, the oldest dropped first.
    static constexpr qsizetype MaxLines = 5000;

private:
    QString file_;
    bool echo_ = false;
    QStringList lines_;
};
