#pragma once
// frmFollowUp: the read-only viewer of one follow-up (tbJobFollowUp) or one escalation
// reminder (tbJobReminder). ShowFollowUpMsg fetches the record through the server link, which
// also marks it as read, shows who added it, when, and its text, and returns once the operator
// has closed the modal viewer. A record that cannot be fetched (no link, a failed request or no
// such record) shows "Fail To Load Data." and the viewer does not open.
#include <QDialog>

#include <memory>

class frmSocket;

namespace Ui {
class frmFollowUp;
}

class frmFollowUp : public QDialog {
    Q_OBJECT
public:
    // link: the server link to ask; null means the shared one (Globals::SocketForm).
    explicit frmFollowUp(frmSocket* link = nullptr, QWidget* parent = nullptr);
    ~frmFollowUp() override;

    // strIdx: the record's id; iType 1 a follow-up, any other value a reminder. True when the
    // viewer was shown (and has been closed again).
    bool ShowFollowUpMsg(const QString& strIdx, qint16 iType);
    void ApplySelectedLanguage();

    static QString LoadFailedText();

private:
    std::unique_ptr<Ui::frmFollowUp> ui;
    frmSocket* link_ = nullptr;
};
