#pragma once
// frmJobTemplate: the job-code picker. A modal window that lists the job-code catalogue
// (tbJobInput) with a text search and sortable columns; a double-click picks one entry. The
// mode belongs to the window, fixed when it is made:
//
//  - pick mode (the ad-hoc message window takes the catalogue as a source of message text):
//    the chosen entry's description is the result. Use PickText:
//        frmJobTemplate::PickTextThen(this, [](const QString& text) { // "" when nothing was picked
//            if (!text.isEmpty()) ... add it to the message ...
//        });
//    or make one with Mode::Pick and connect descriptionPicked;
//  - job-entry mode (a job-entry window's Template button): the pick becomes the window's job
//    choice, its default runner is proposed by the picker's variant of the level-0 runner rule
//    and the window's item label shows the description. Use ChooseForEntryThen(window, ...).
//
// The list reads the database directly; only the hidden group filter asks the server.
#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class JobEntryForm;

namespace Ui {
class frmJobTemplate;
}

class frmJobTemplate : public QDialog {
    Q_OBJECT
public:
    enum class Mode { JobEntry, Pick };

    // target: the job-entry window of job-entry mode (unused in pick mode).
    explicit frmJobTemplate(Mode mode, JobEntryForm* target = nullptr, QWidget* parent = nullptr);
    ~frmJobTemplate() override;

    // Pick mode, modal: the description of the entry the operator double-clicked; "" when the
    // window was closed without a pick.
    static QString PickText(QWidget* parent = nullptr);
    // Pick mode over parent, what follows the pick given: picked runs with the description ("" for
    // none) once the picker closes (not after parent has gone). While another window waits for the
    // server the picker stands without a loop of its own.
    static void PickTextThen(QWidget* parent, const std::function<void(const QString& text)>& picked);
    // Job-entry mode, on the given window, the same way: chosen runs with true when a code was
    // chosen (and not stopped by the room check). The window then holds the choice; moving the
    // focus on is the caller's step.
    static void ChooseForEntryThen(JobEntryForm& target, QWidget* parent,
                                   const std::function<void(bool chosen)>& chosen);

    Mode PickMode() const { return mode_; }
    // Pick mode: the description picked ("" for none yet). Job-entry mode: the code chosen.
    QString PickedText() const { return pickedText_; }
    bool Picked() const { return picked_; }

    // Find: the catalogue, or the entries whose description contains the search box's text.
    void Find();

signals:
    // Pick mode: an entry was picked (the window then closes).
    void descriptionPicked(const QString& description);

protected:
    void done(int result) override;

private:
    void FillList(const QString& sql);
    void Pick();
    void GroupFilter();

    std::unique_ptr<Ui::frmJobTemplate> ui;
    Mode mode_;
    QPointer<JobEntryForm> target_;
    QString pickedText_;
    bool picked_ = false;
};
