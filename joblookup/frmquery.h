#pragma once
// frmQuery: the query window. The operator finds one job by its number, or every job of one
// guest room or common-area location added within a date range and of the ticked job types,
// each with its reminders and follow-ups, as a tree (resulttree.h); a click on a job in the tree
// shows its detail and history in the panel on the right (jobdetailpanel.h, query variant).
//
// What the operator types is checked before anything is sent: a job number is a whole number or
// refused with a message (an empty one sends nothing either); a room or location goes into the
// statements quote-doubled. Searches wait for the server with the event loop running: while one
// runs, a second search, a node click and closing the window are refused.
//
// The window exists at most once (JobLookupWindows::OpenQuery); the search type last applied
// outlives it.
#include "joblookup/jobdetailpanel.h"
#include "joblookup/queryrules.h"
#include "joblookup/resulttree.h"
#include "reports/listreads.h"

#include <QMainWindow>

#include <memory>

namespace Ui {
class frmQuery;
}
class QLabel;
class cMDISplit;
namespace Module_Common {
class HeldChoice;
}
class frmSocket;

class frmQuery : public QMainWindow {
    Q_OBJECT
public:
    explicit frmQuery(QWidget* parent = nullptr);
    ~frmQuery() override;

    void SetLink(frmSocket* link) { link_ = link; }
    // Fills the lists and applies the captions (once; the opener calls it before showing). The lists
    // are read on the station's worker and fill once read.
    void Load();

    // The status bar's first panel.
    void SetPanelText(const QString& strText);
    void SetPanelTextInt(const QString& strText, qint32 iCnt);
    // The job-type list from the database, nothing ticked.
    void ReloadServiceGroup();
    void ApplySelectedLanguage();

    // One job into the detail panel and its history; with the search type "JobID" the result
    // tree is emptied first. False when the job number is no number (nothing sent) or the load
    // failed.
    bool RefreshJobDetail(const QString& sJobID);
    bool RefreshtvwHistory(const QString& sJobID);

    // The result tree of one room or location id within the date range and the ticked job types.
    bool RefreshtvwByRoomNo(const QString& sRoomNo);
    void ExpandAllNodes();
    // The node of that key made the current one and chosen (nothing when the tree has none).
    void ChooseNode(const QString& key);
    // The jobs of the date range grouped by one column (no command of the window runs these).
    bool RefreshtvwByDateAdded();
    bool RefreshtvwByExtNo();
    bool RefreshtvwByGuestID();
    bool RefreshtvwByDeptAssigned();
    bool RefreshtvwByAgentAssigned();

    // The refresh picture's search (the text as typed) and Enter's (the text trimmed).
    void SearchClick();
    void SearchEnter();
    // The click on a result node, by its key. While a search of the window runs or the main
    // window's lists are being reloaded the node waits: it is shown after that, the node clicked
    // (the last, when several were), whatever the tree holds at its place then. The search type
    // and a close wait the same way.
    void NodeClick(const QString& key);

    // The search type applied last (kept for the next opening).
    static QString LastSearchType();
    // The result tree as the view shows it.
    const ResultTree& Result() const { return model_->Tree(); }
    bool Searching() const { return searching_; }
    // How long the last tree's statements waited for the server, in nanoseconds (the rest of
    // the build is the tree's own work).
    qint64 LastTreeQueryNs() const { return lastQueryNs_; }
    // The job-type list as the statements read it.
    QList<QueryRules::JobTypeItem> JobTypeItems() const;

signals:
    // The text of the main window's fourth status panel ("Loading .." and the refresh lock).
    void loadingText(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The property the settings name (its position), chosen once the properties are read.
    void ChooseSettingsProperty();
    void FillJobTypes(Module_Common::Recordset& rs);
    void SearchTypeClick();
    void SearchTypeChosen();
    void ApplySearchType();
    void PropertyClick();
    void FloorClick();
    void Search(bool byEnter);
    bool Build(const std::function<ResultTrees::Outcome(ResultTree&, const ResultTrees::Progress&)>& build,
               const QString& label, bool expand);
    bool GroupBuild(QueryRules::Grouping grouping, const QString& label);
    ResultTrees::Sender Sender();
    frmSocket* Link() const;

    std::unique_ptr<Ui::frmQuery> ui;
    std::unique_ptr<JobDetailPanel> panel_;
    ResultTreeModel* model_ = nullptr;
    cMDISplit* split_ = nullptr;
    QLabel* panel1_ = nullptr;
    frmSocket* link_ = nullptr;
    bool loaded_ = false;
    Reports::ListReads lists_{this}; // the job types and the properties
    bool searching_ = false;
    qint64 lastQueryNs_ = 0;
    QStringList unread_; // the queries of the last search the server could not read, by title
    Module_Common::HeldChoice* nodeChoice_ = nullptr;
    QString chosenNode_; // the key of the node last clicked: what a waiting choice shows
    QString keptNode_;   // the node the person stood on, kept over a search not read whole
    Module_Common::HeldChoice* searchTypeChoice_ = nullptr;
    Module_Common::HeldChoice* closeChoice_ = nullptr;
};
