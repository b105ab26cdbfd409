#pragma once
// frmHouseKeeping: the log-file clean-up behind Main > "&Log File HouseKeeping". The operator
// enters a number of days and presses Delete: every file of the log folder (Log under the
// program folder) last changed at least that many calendar days ago is deleted, and a box
// tells how many. Fewer than 1 day (0, an empty or non-numeric box) is refused with a
// message, so today's logs are never deleted by mistake; a number too large to read is logged
// and deletes nothing. The dialog stays open for another run; one instance, modeless.
#include <QDialog>

#include <memory>

namespace Ui {
class frmHouseKeeping;
}

class frmHouseKeeping : public QDialog {
    Q_OBJECT
public:
    explicit frmHouseKeeping(QWidget* parent = nullptr);
    ~frmHouseKeeping() override;

    // The one instance (made on first use; owned by the owner given then).
    static frmHouseKeeping* Shared(QWidget* owner = nullptr);

    void ApplySelectedLanguage();
    // The Delete button. True when the deletion ran (whatever it found).
    bool cmdDelete_Click();

    // The message of a refused number of days.
    static QString TooFewDaysText();

private:
    std::unique_ptr<Ui::frmHouseKeeping> ui;
};
