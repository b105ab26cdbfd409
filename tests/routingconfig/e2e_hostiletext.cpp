// Hostile text through every text control of the routing editors that stores or searches text,
// on both database roads: each text of Hostile::Texts() pasted into the control (as an
// operator's paste brings it, control characters included) is stored exactly as the control
// shows it, or refused with a box; no row of another record changes and no table gains or loses
// a row it should not; a search finds the rows that hold the text as typed.
#include "hostiletext.h"

#include "routingconfig/frmadhocspeeddial.h"
#include "routingconfig/frmassignroom.h"
#include "routingconfig/frmdivert.h"
#include "routingconfig/frmeditjob.h"
#include "routingconfig/frmescalation.h"
#include "routingconfig/frmschedulejob.h"
#include "foundation/widgets/textboxes.h"

#include <QComboBox>
#include <QTabWidget>

#include <functional>
#include <memory>

namespace e2e_hostiletext {

using Hostile::What;

class HostileText : public OwnedWindowFixture {
protected:
    // Where an update writes: the row `id` (an SQL literal) of the table by its key column.
    struct Row {
        QString table;
        QString key;
        QString id;
        QString where = {}; // "x = 1" matches the row when the table has no single key
    };

    // A box that chooses from a list takes only a text that names one of its entries: another text
    // is refused in words at the save (a schedule's category is typed, a new one named so).
    static bool ChoosesFromList(const char* control)
    {
        return QLatin1String(control).startsWith(QLatin1String("cbo")) &&
               QLatin1String(control) != QLatin1String("cboCategory");
    }

    // Each hostile text pasted into the control, then the update of one row: select() puts the
    // row in the window, fill(shown) may type more, then the button. The column takes what the
    // control shows, or a box says why not and nothing changed.
    // mayRefuse false: every text must be stored.
    template <typename W>
    void Update(const Hands<W>& op, const char* control, const Row& row, const QString& column,
                const std::function<void()>& select, const char* button, bool mayRefuse = false)
    {
        for (const Hostile::Text& t : Hostile::Texts()) {
            select();
            op.Paste(control, t.text);
            QWidget* c = op.Control(control);
            const QString shown = Hostile::Shown(c);
            const QString pasted = TextBoxes::KeepWholeCharacters(QString(), t.text, Hostile::Limit(c));
            // A paste goes through the type-ahead: a box that chooses from a list completes a text
            // that begins one of its entries to that entry.
            const auto* box = qobject_cast<const QComboBox*>(c);
            const bool completed = box && ChoosesFromList(control) && shown != pasted &&
                                   shown.startsWith(pasted, Qt::CaseInsensitive) && box->findText(shown) >= 0;
            if (!completed)
                EXPECT_EQ(shown, pasted) << What(control, t);
            const QStringList before = Hostile::Dump(row.table, row.key);
            const QMap<QString, int> counts = Hostile::Counts();
            MsgBoxSeam::Clear();
            op.Click(button);
            const QStringList after = Hostile::Dump(row.table, row.key);
            EXPECT_EQ(Hostile::Counts(), counts) << What(control, t);
            const std::optional<QString> stored =
                row.where.isEmpty() ? Hostile::Field(row.table, column, row.key, row.id)
                                    : Hostile::Field(row.table, column, row.where, QStringLiteral("1"));
            if (stored && *stored == shown.trimmed()) {
                // Only the row itself changed.
                EXPECT_LE(Hostile::Minus(before, after).size(), 1) << What(control, t);
                EXPECT_LE(Hostile::Minus(after, before).size(), 1) << What(control, t);
            } else {
                EXPECT_TRUE(mayRefuse) << What(control, t) << ": refused";
                EXPECT_FALSE(MsgBoxSeam::ShownTexts().isEmpty())
                    << What(control, t) << ": neither stored nor refused; stored "
                    << stored.value_or(QStringLiteral("(no row)")).toStdString();
                EXPECT_EQ(after, before) << What(control, t);
            }
        }
    }

    // Each hostile text pasted into the control (fill(text) pastes it, or a text made of it,
    // types the rest of a new record and gives what it pasted), then the add: one new row whose
    // column is what the control showed, or a box and no new row. remove(shown) takes the new
    // row away again.
    template <typename W>
    void Add(const Hands<W>& op, const char* control, const QString& table, const QString& column,
             const std::function<QString(const QString&)>& fill, const char* button,
             const std::function<void(const QString&)>& remove, const QMap<QString, int>& alsoAdded = {},
             bool mayRefuse = false)
    {
        for (const Hostile::Text& t : Hostile::Texts()) {
            const QString pasted = fill(t.text);
            QWidget* c = op.Control(control);
            const QString shown = Hostile::Shown(c);
            EXPECT_EQ(shown, TextBoxes::KeepWholeCharacters(QString(), pasted, Hostile::Limit(c))) << What(control, t);
            const QStringList before = Hostile::Dump(table, column);
            const qsizetype holding = ColumnValues(table, column).count(shown.trimmed());
            QMap<QString, int> counts = Hostile::Counts();
            MsgBoxSeam::Clear();
            op.Click(button);
            const QStringList after = Hostile::Dump(table, column);
            const QStringList added = Hostile::Minus(after, before);
            EXPECT_TRUE(Hostile::Minus(before, after).isEmpty()) << What(control, t);
            if (added.size() == 1) {
                EXPECT_EQ(ColumnValues(table, column).count(shown.trimmed()), holding + 1)
                    << What(control, t);
                counts[table] += 1;
                for (auto it = alsoAdded.cbegin(); it != alsoAdded.cend(); ++it)
                    counts[it.key()] += it.value();
                EXPECT_EQ(Hostile::Counts(), counts) << What(control, t);
                remove(shown.trimmed());
            } else {
                EXPECT_TRUE(mayRefuse) << What(control, t) << ": refused";
                EXPECT_TRUE(added.isEmpty()) << What(control, t);
                EXPECT_FALSE(MsgBoxSeam::ShownTexts().isEmpty())
                    << What(control, t) << ": neither stored nor refused";
                EXPECT_EQ(Hostile::Counts(), counts) << What(control, t);
            }
        }
    }

    static QStringList ColumnValues(const QString& table, const QString& column)
    {
        QStringList out;
        Module_Common::Recordset rs;
        QString err;
        if (Module_Common::ExecRS(QStringLiteral("select ") + column + QStringLiteral(" from ") + table, rs,
                                  err))
            for (; !rs.IsEOF(); rs.MoveNext())
                out << rs.Text(0);
        return out;
    }

    // The keys of the rows whose texts contain the search text as typed (without regard to case).
    static QStringList Containing(const QString& sql, const QString& text)
    {
        QStringList keys;
        Module_Common::Recordset rs;
        QString err;
        if (!Module_Common::ExecRS(sql, rs, err))
            return {QStringLiteral("(cannot read: ") + err + QLatin1Char(')')};
        for (; !rs.IsEOF(); rs.MoveNext())
            for (int c = 1; c < rs.FieldCount(); ++c)
                if (rs.Text(c).contains(text, Qt::CaseInsensitive)) {
                    keys << rs.Text(0);
                    break;
                }
        keys.sort();
        return keys;
    }
    template <typename W>
    static QStringList Listed(const Hands<W>& op, const char* list, int column)
    {
        QStringList keys = op.Column(list, column);
        keys.sort();
        return keys;
    }
};

// ---- the paging directory and the groups ------------------------------------------------------

TEST_P(HostileText, EscalationDirectoryFields)
{
    Hands<frmEscalation> op = Open<frmEscalation>();
    const QString id = op.Row("lstGroupPage", 2, QStringLiteral("3104"))->text(1);
    const Row row{QStringLiteral("tbPagingGroup"), QStringLiteral("ID"), id};
    const auto select = [&] { op.ClickRow("lstGroupPage", 1, id); };
    const struct {
        const char* control;
        const char* column;
    } fields[] = {{"txtPagerNo", "sPagerNo"},
                  {"txtPagingNumber", "sCallingNo"},
                  {"txtDescription", "sPagingName"},
                  {"cboProperty", "sProperty"},
                  {"cboDepartment", "sDepartment"}};
    // The property and department choose from their lists; the pager, calling number and name
    // refuse what a job could not carry to the runner as stored.
    for (const auto& f : fields)
        Update(op, f.control, row, QLatin1String(f.column), select, "cmdUpdate", /*mayRefuse=*/true);
    // The web notice carried the last calling number whole.
    const std::optional<QString> calling =
        Hostile::Field(row.table, QStringLiteral("sCallingNo"), row.key, id);
    ASSERT_TRUE(calling.has_value());
    ASSERT_FALSE(endpoint_.Posts().isEmpty());
    EXPECT_EQ(endpoint_.Posts().last().Field(QStringLiteral("maid_id")), *calling);

    // A new directory row takes a hostile description as it stands.
    Add(
        op, "txtDescription", QStringLiteral("tbPagingGroup"), QStringLiteral("sPagingName"),
        [&](const QString& text) {
            op.Type("txtPagerNo", QStringLiteral("3199"));
            op.Type("txtPagingNumber", QStringLiteral("60-3199"));
            // The list boxes show entries of their lists again (the loops above left hostile
            // texts in them, which a save refuses).
            op.TypeCombo("cboProperty", QStringLiteral("Harbour Tower"));
            op.TypeCombo("cboDepartment", QStringLiteral("Housekeeping"));
            op.Paste("txtDescription", text);
            return text;
        },
        "cmdAdd",
        [&](const QString&) {
            QString err;
            ASSERT_TRUE(Module_Common::ExecQuery(
                QStringLiteral("delete from tbPagingGroup where sPagerNo = '3199'"), err));
        },
        {}, /*mayRefuse=*/true);
}

TEST_P(HostileText, EscalationGroupsAndPagerSearch)
{
    Hands<frmEscalation> op = Open<frmEscalation>();
    op.Control<QTabWidget>("SSTab1")->setCurrentIndex(1);
    // The pager search finds the directory rows holding the text as typed.
    for (const Hostile::Text& t : Hostile::Texts()) {
        op.Paste("txtSearch", t.text);
        Keyboard::KeyInto(op.Box("txtSearch"), Qt::Key_Return);
        EXPECT_EQ(
            Listed(op, "lstPagerNo", 1),
            Containing(QStringLiteral("select sPagerNo, sCallingNo, sPagingName from tbPagingGroup"), t.text))
            << What("txtSearch", t);
    }
    // Texts that are found: a part of a calling number, a part of a name.
    for (const QString& found : {QStringLiteral("60-31"), QStringLiteral("tan")}) {
        op.Paste("txtSearch", found);
        Keyboard::KeyInto(op.Box("txtSearch"), Qt::Key_Return);
        const QStringList expected =
            Containing(QStringLiteral("select sPagerNo, sCallingNo, sPagingName from tbPagingGroup"), found);
        EXPECT_FALSE(expected.isEmpty()) << found.toStdString();
        EXPECT_EQ(Listed(op, "lstPagerNo", 1), expected) << found.toStdString();
    }

    // A new member of a group named by the hostile text ("_" first, or refused with a box).
    op.Paste("txtSearch", QString());
    Keyboard::KeyInto(op.Box("txtSearch"), Qt::Key_Return);
    const auto pickPager = [&] { op.ClickRow("lstPagerNo", 1, QStringLiteral("4101")); };
    const auto removeGroup = [&](const QString& group) {
        QString err;
        ASSERT_TRUE(
            Module_Common::ExecQuery(QStringLiteral("delete from tbPagingGroupDetail where sGroupName = ") +
                                         Module_Common::SqlText(group),
                                     err));
    };
    for (const bool underscore : {false, true}) {
        MsgBoxSeam::Clear();
        Add(
            op, "txtGroupName", QStringLiteral("tbPagingGroupDetail"), QStringLiteral("sGroupName"),
            [&](const QString& text) {
                pickPager();
                const QString name = underscore ? QStringLiteral("_") + text : text;
                op.Paste("txtGroupName", name);
                return name;
            },
            "cmdAdd1", removeGroup, {}, /*mayRefuse=*/!underscore);
    }

    // The member's numbers from the boxes.
    const QString memberId =
        Rows(QStringLiteral("select ID from tbPagingGroupDetail where sPagerNo = '3102'")).value(0);
    ASSERT_FALSE(memberId.isEmpty());
    op.Combo("cboChooseGroup")->setCurrentIndex(0);
    emit op.Combo("cboChooseGroup")->activated(0);
    const Row member{QStringLiteral("tbPagingGroupDetail"), QStringLiteral("ID"), memberId};
    const auto selectMember = [&] { op.ClickRow("lstPageGroup", 1, memberId); };
    Update(op, "txtPagingNo", member, QStringLiteral("sCallingNo"), selectMember, "cmdUpdate1");
    Update(op, "txtPagerNo1", member, QStringLiteral("sPagerNo"), selectMember, "cmdUpdate1");
}

// ---- diverts, speed dials, the job-code catalogue -------------------------------------------

TEST_P(HostileText, DivertCombos)
{
    Hands<frmDivert> op = Open<frmDivert>();
    ASSERT_EQ(op.List("ListView1")->topLevelItemCount(), 1);
    const QString id = op.List("ListView1")->topLevelItem(0)->text(1);
    const Row row{QStringLiteral("tbPagingGroupDivert"), QStringLiteral("ID"), id};
    const auto select = [&] { op.ClickRow("ListView1", 1, id); };
    const struct {
        const char* control;
        const char* column;
    } fields[] = {{"cboPagerName", "sPagerNo"},
                  {"cboPagerNumber", "sCallingNo"},
                  {"cboDivertPageName", "sDivertPagerNo"},
                  {"cboDivertPageNumber", "sDivertCallingNo"}};
    // A new divert of a hostile pager number.
    Add(
        op, "cboPagerName", QStringLiteral("tbPagingGroupDivert"), QStringLiteral("sPagerNo"),
        [&](const QString& text) {
            op.Paste("cboPagerName", text);
            return text;
        },
        "cmdAdd",
        [&](const QString& pager) {
            QString err;
            ASSERT_TRUE(
                Module_Common::ExecQuery(QStringLiteral("delete from tbPagingGroupDivert where sPagerNo = ") +
                                             Module_Common::SqlText(pager),
                                         err));
        },
        {}, true); // a pager no directory entry is: refused

    for (const auto& f : fields)
        Update(op, f.control, row, QLatin1String(f.column), select, "cmdUpdate", true);
}

TEST_P(HostileText, SpeedDialFields)
{
    Hands<frmAdhocSpeedDial> op = Open<frmAdhocSpeedDial>();
    // Code 102 has one row: the message carried to the rows of its code touches no other.
    const QString id = op.Row("lstAdhoc", 2, QStringLiteral("102"))->text(1);
    const Row row{QStringLiteral("tbEmergency"), QStringLiteral("id"), id};
    const auto select = [&] {
        op.Combo("cboProperty")->setCurrentIndex(0);
        emit op.Combo("cboProperty")->activated(0);
        op.ClickRow("lstAdhoc", 1, id);
    };
    const struct {
        const char* control;
        const char* column;
    } fields[] = {{"txtMessage", "sMessage"},
                  {"cboProperty", "sProperty"},
                  {"cboPager", "sPageGroup"},
                  {"txtCode", "code"}};
    // The property and department choose from their lists; the pager, calling number and name
    // refuse what a job could not carry to the runner as stored.
    for (const auto& f : fields)
        Update(op, f.control, row, QLatin1String(f.column), select, "cmdUpdate", /*mayRefuse=*/true);

    Add(
        op, "txtMessage", QStringLiteral("tbEmergency"), QStringLiteral("sMessage"),
        [&](const QString& text) {
            op.Type("txtCode", QStringLiteral("199"));
            op.Paste("txtMessage", text);
            return text;
        },
        "cmdAdd",
        [&](const QString&) {
            QString err;
            ASSERT_TRUE(
                Module_Common::ExecQuery(QStringLiteral("delete from tbEmergency where code = '199'"), err));
        });
}

TEST_P(HostileText, EditJobFields)
{
    Hands<frmEditJob> op = Open<frmEditJob>();
    const Row row{QStringLiteral("tbJobInput"), QStringLiteral("sJobCode"), QStringLiteral("'1001'")};
    const auto select = [&] { op.ClickRow("lstJob", 4, QStringLiteral("1001")); };
    // A description longer than the catalogue keeps (1,000 characters) is refused, never cut.
    Update(op, "txtDesc", row, QStringLiteral("JobDetail"), select, "Command1", /*mayRefuse=*/true);
    Update(op, "txtGroup", row, QStringLiteral("sJobGroup"), select, "Command1");
    // A hostile code is no code of the catalogue: its update is refused with a box.
    Update(op, "txtCode", row, QStringLiteral("sJobCode"), select, "Command1", /*mayRefuse=*/true);
    // As the code of a new entry (cut to the box's five characters): a code no job could send (a
    // "|", a control character) is refused with a box.
    Add(
        op, "txtCode", QStringLiteral("tbJobInput"), QStringLiteral("sJobCode"),
        [&](const QString& text) {
            op.Paste("txtCode", text);
            op.Type("txtGroup", QStringLiteral("001"));
            op.Type("txtDesc", QStringLiteral("Hostile"));
            op.Type("txtTimer1", QStringLiteral("5"));
            for (const char* box : {"txtTimer2", "txtTimer3", "txtTimer4", "txtTimer5", "txtTimer6"})
                op.Type(box, QString());
            return text;
        },
        "cmdAdd",
        [&](const QString& code) {
            EXPECT_EQ(Rows(QStringLiteral("select nExpireTimer from tbJobExpireByJob where sJobCode = ") +
                           Module_Common::SqlText(code)),
                      QStringList{QStringLiteral("5")});
            // The window's own delete takes it away again.
            op.Paste("txtCode", code);
            op.Click("cmdDelete");
            EXPECT_TRUE(Rows(QStringLiteral("select * from tbJobInput where sJobCode = ") +
                             Module_Common::SqlText(code))
                            .isEmpty());
        },
        {{QStringLiteral("tbJobExpireByJob"), 1}}, /*mayRefuse=*/true);
}

// ---- room attendants and schedules ------------------------------------------------------------

TEST_P(HostileText, AssignRoomStaffAndRemarks)
{
    Hands<frmAssignRoom> op = Open<frmAssignRoom>();
    const QString id = Rows(QStringLiteral("select id from tbAssignRA where RAName = 'Chloe Lim'")).value(0);
    ASSERT_FALSE(id.isEmpty());
    const Row row{QStringLiteral("tbAssignRA"), QStringLiteral("id"), id};
    const auto select = [&] {
        op.Combo("cboRAProperty")->setCurrentIndex(0);
        emit op.Combo("cboRAProperty")->activated(0);
        op.ClickRow("lstStaff", 1, id);
    };
    const struct {
        const char* control;
        const char* column;
    } fields[] = {{"txtRAName", "RAName"},
                  {"txtRAFloor", "Floor"},
                  {"txtRARemark", "Remarks"},
                  {"cboRATitle", "sPagerNo"},
                  {"cboRAProperty", "Property"}};
    for (const auto& f : fields)
        Update(op, f.control, row, QLatin1String(f.column), select, "cmdStaffUpdate", ChoosesFromList(f.control));

    // The remark of a new assignment, and a typed attendant's name (refused in words when no
    // attendant has it).
    op.Control<QTabWidget>("SSTab1")->setCurrentIndex(1);
    Add(
        op, "cboAssignTo", QStringLiteral("tbAssignRoom"), QStringLiteral("AssignTo"),
        [&](const QString& text) {
            op.Row("lstAssignRoom", 2, QStringLiteral("1108"))->setCheckState(0, Qt::Checked);
            op.Paste("cboAssignTo", text);
            return text;
        },
        "cmdAssignRoom",
        [&](const QString&) {
            QString err;
            ASSERT_TRUE(Module_Common::ExecQuery(
                QStringLiteral("delete from tbAssignRoom where Room = '1108'"), err));
            op.Click("cmdUnAssign"); // reloads the list; nothing ticked
        },
        {}, /*mayRefuse=*/true);
    Add(
        op, "txtOtherRemark", QStringLiteral("tbAssignRoom"), QStringLiteral("Remarks"),
        [&](const QString& text) {
            QComboBox* to = op.Combo("cboAssignTo");
            EXPECT_GT(to->count(), 0);
            to->setCurrentIndex(0);
            emit to->activated(0);
            // 1108 stays ticked after a name refused above.
            op.Row("lstAssignRoom", 2, QStringLiteral("1108"))->setCheckState(0, Qt::Unchecked);
            op.Row("lstAssignRoom", 2, QStringLiteral("1107"))->setCheckState(0, Qt::Checked);
            op.Paste("txtOtherRemark", text);
            return text;
        },
        "cmdAssignRoom",
        [&](const QString&) {
            QString err;
            ASSERT_TRUE(Module_Common::ExecQuery(
                QStringLiteral("delete from tbAssignRoom where Room = '1107'"), err));
            op.Click("cmdUnAssign"); // reloads the list; nothing ticked
        });
}

TEST_P(HostileText, ScheduleFieldsAndPickerSearches)
{
    Hands<frmScheduleJob> op = Open<frmScheduleJob>();
    // The job-code and the common-area searches find the rows holding the text as typed.
    for (const Hostile::Text& t : Hostile::Texts()) {
        op.Click("Picture1");
        op.Paste("txtSearch", t.text);
        Keyboard::KeyInto(op.Box("txtSearch"), Qt::Key_Return);
        const QString typed = t.text.trimmed();
        EXPECT_EQ(Listed(op, "ListView1", 1),
                  Containing(QStringLiteral("select sJobCode, JobDetail from tbJobInput"), typed))
            << What("txtSearch (job code)", t);
        op.Click("Picture2");
        op.Paste("txtSearch", t.text);
        op.Click("Command1");
        EXPECT_EQ(Listed(op, "ListView1", 1),
                  Containing(QStringLiteral("select LocationID, location from tbLocation"), typed))
            << What("txtSearch (location)", t);
    }

    const QString id = Rows(QStringLiteral("select ID from tbPM")).value(0);
    ASSERT_FALSE(id.isEmpty());
    const Row row{QStringLiteral("tbPM"), QStringLiteral("ID"), id};
    const auto select = [&] { op.ClickRow("lstSchedule", 1, id); };
    const struct {
        const char* control;
        const char* column;
    } fields[] = {{"cboCategory", "Category"},
                  {"cboJobCode", "JobCode"},
                  {"cboLocation", "Location"},
                  {"cboInterval", "Interval"}};
    // The property and department choose from their lists; the pager, calling number and name
    // refuse what a job could not carry to the runner as stored.
    for (const auto& f : fields)
        Update(op, f.control, row, QLatin1String(f.column), select, "cmdUpdate", /*mayRefuse=*/true);
    // The status and the interval type are stored as numbers: other texts are refused.
    for (const char* control : {"cboStatus", "cboIntervalType"})
        Update(op, control, row, QLatin1String(control + 3), select, "cmdUpdate", /*mayRefuse=*/true);

    Add(
        op, "cboCategory", QStringLiteral("tbPM"), QStringLiteral("Category"),
        [&](const QString& text) {
            op.Paste("cboCategory", text);
            op.Paste("cboJobCode", QStringLiteral("1001"));
            op.Paste("cboLocation", QStringLiteral("1101"));
            op.Paste("cboStatus", QStringLiteral("1 -Active"));
            op.Paste("cboIntervalType", QStringLiteral("1 -Fixed"));
            op.Paste("cboInterval", QStringLiteral("Daily"));
            return text;
        },
        "cmdAdd",
        [&](const QString&) {
            QString err;
            ASSERT_TRUE(Module_Common::ExecQuery(
                QStringLiteral("delete from tbPM where JobCode = '1001' and Location = '1101'"), err));
        });
}

// ---- the call-path and expiry tabs of frmEscalation --------------------------------------------

TEST_P(HostileText, CallPathAndExpiryTabs)
{
    Hands<frmEscalation> op = Open<frmEscalation>();
    op.w->ShowPathTabs(true); // hidden as the window loads
    auto* tabs = op.Control<QTabWidget>("SSTab1");
    const auto remover = [](const char* table, const char* column) {
        return [table, column](const QString& value) {
            QString err;
            ASSERT_TRUE(Module_Common::ExecQuery(QStringLiteral("delete from %1 where %2 = ")
                                                         .arg(QLatin1String(table), QLatin1String(column)) +
                                                     Module_Common::SqlText(value),
                                                 err));
        };
    };

    // Extension Page: the pager and the times of a clicked row; a new row of a hostile job type.
    tabs->setCurrentIndex(2);
    QTreeWidgetItem* first = op.List("lstExt")->topLevelItem(0);
    ASSERT_NE(first, nullptr);
    const QString extId = first->text(7);
    const Row ext{QStringLiteral("tbRoomEscalationDetail"), QStringLiteral("ID"), extId};
    const auto selectExt = [&] { op.ClickRow("lstExt", 7, extId); };
    for (const auto& [control, column] :
         {std::pair{"cboPager", "sPagerNo"}, std::pair{"txtStartTime1", "dtStartTime"},
          std::pair{"txtEndTime1", "dtEndTime"}})
        Update(op, control, ext, QLatin1String(column), selectExt, "cmdUpdate3");
    Add(
        op, "cboJobType", QStringLiteral("tbRoomEscalationDetail"), QStringLiteral("sJobType"),
        [&](const QString& text) {
            op.TypeCombo("cboRoom", QStringLiteral("1101"));
            op.Paste("cboJobType", text);
            op.TypeCombo("cboLevel", QStringLiteral("5"));
            op.TypeCombo("cboPager", QStringLiteral("3105"));
            return text;
        },
        "cmdAdd2", remover("tbRoomEscalationDetail", "sJobType"));
    // A level that is no number is refused with a box.
    Add(
        op, "cboLevel", QStringLiteral("tbRoomEscalationDetail"), QStringLiteral("nLevel"),
        [&](const QString& text) {
            op.TypeCombo("cboJobType", QStringLiteral("888"));
            op.Paste("cboLevel", text);
            return text;
        },
        "cmdAdd2", remover("tbRoomEscalationDetail", "sJobType"), {}, /*mayRefuse=*/true);

    // Batch Create: rooms that are no room numbers are refused; a hostile job type is stored.
    tabs->setCurrentIndex(3);
    Add(
        op, "cboStartRm", QStringLiteral("tbRoomEscalationDetail"), QStringLiteral("sRoom"),
        [&](const QString& text) {
            op.Paste("cboStartRm", text);
            op.TypeCombo("cboEndRm", QStringLiteral("1105"));
            op.TypeCombo("cboJobType1", QStringLiteral("888"));
            op.TypeCombo("cboLevel1", QStringLiteral("0"));
            op.TypeCombo("cboPager1", QStringLiteral("9901"));
            return text;
        },
        "Command1", remover("tbRoomEscalationDetail", "sJobType"), {}, /*mayRefuse=*/true);
    Add(
        op, "cboJobType1", QStringLiteral("tbRoomEscalationDetail"), QStringLiteral("sJobType"),
        [&](const QString& text) {
            op.TypeCombo("cboStartRm", QStringLiteral("1105"));
            op.Paste("cboJobType1", text);
            return text;
        },
        "Command1", remover("tbRoomEscalationDetail", "sJobType"));

    // Batch Update: the pager and the times of a ticked row.
    tabs->setCurrentIndex(4);
    QTreeWidgetItem* ticked = op.List("lstJobUpdate")->topLevelItem(5);
    ASSERT_NE(ticked, nullptr);
    const QString tickedId = ticked->text(1);
    const Row batch{QStringLiteral("tbRoomEscalationDetail"), QStringLiteral("ID"), tickedId};
    const auto tick = [&] {
        QTreeWidget* list = op.List("lstJobUpdate");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            list->topLevelItem(i)->setCheckState(
                0, list->topLevelItem(i)->text(1) == tickedId ? Qt::Checked : Qt::Unchecked);
        op.Paste("cboPager2", QStringLiteral("3105"));
        op.Type("txtStartTime2", QStringLiteral("060000"));
        op.Type("txtEndTime2", QStringLiteral("180000"));
    };
    for (const auto& [control, column] :
         {std::pair{"cboPager2", "sPagerNo"}, std::pair{"txtStartTime2", "dtStartTime"},
          std::pair{"txtEndTime2", "dtEndTime"}})
        Update(op, control, batch, QLatin1String(column), tick, "Command2");

    // Expire Timing: minutes that are no number are refused; a hostile job type is stored.
    tabs->setCurrentIndex(5);
    const Row timing{QStringLiteral("tbJobExpireAction"), QStringLiteral("sJobType, nExpireLevel"), QString(),
                     QStringLiteral("sJobType = '001' and nExpireLevel")};
    const auto selectTiming = [&] {
        QTreeWidget* list = op.List("lstExpireTiming");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(1) == QLatin1String("001") &&
                list->topLevelItem(i)->text(2) == QLatin1String("1"))
                op.ClickRow("lstExpireTiming", list->topLevelItem(i));
    };
    Update(op, "txtExpireTime", timing, QStringLiteral("nExpireTimer"), selectTiming, "cmdUpdate4",
           /*mayRefuse=*/true);
    Add(
        op, "cboJobType3", QStringLiteral("tbJobExpireAction"), QStringLiteral("sJobType"),
        [&](const QString& text) {
            op.Paste("cboJobType3", text);
            op.TypeCombo("cboLevel3", QStringLiteral("7"));
            op.Type("txtExpireTime", QStringLiteral("45"));
            return text;
        },
        "cmdAdd3", remover("tbJobExpireAction", "sJobType"));

    // Expire By Job: minutes that are no number are refused; a hostile job code is stored.
    tabs->setCurrentIndex(6);
    QTreeWidgetItem* timer = op.List("lstExpireByJob")->topLevelItem(0);
    ASSERT_NE(timer, nullptr);
    const QString timerId = timer->text(1);
    const Row byJob{QStringLiteral("tbJobExpireByJob"), QStringLiteral("ID"), timerId};
    Update(
        op, "txtExpireJob", byJob, QStringLiteral("nExpireTimer"),
        [&] { op.ClickRow("lstExpireByJob", 1, timerId); }, "Command5", /*mayRefuse=*/true);
    Add(
        op, "cboJobCode", QStringLiteral("tbJobExpireByJob"), QStringLiteral("sJobCode"),
        [&](const QString& text) {
            op.Paste("cboJobCode", text);
            op.TypeCombo("cboLevel4", QStringLiteral("1"));
            op.Type("txtExpireJob", QStringLiteral("12"));
            return text;
        },
        "Command3", remover("tbJobExpireByJob", "sJobCode"));

    // Page By Job: the pager of a clicked row; a new row of a hostile job code.
    tabs->setCurrentIndex(7);
    QTreeWidgetItem* path = op.List("lstExtByJob")->topLevelItem(0);
    ASSERT_NE(path, nullptr);
    const QString pathId = path->text(1);
    const Row page{QStringLiteral("tbRoomEscalationDetailByJob"), QStringLiteral("ID"), pathId};
    Update(
        op, "cboPagerByCode", page, QStringLiteral("sPagerNo"),
        [&] { op.ClickRow("lstExtByJob", 1, pathId); }, "Command13");
    Add(
        op, "cboJobCodeByCode", QStringLiteral("tbRoomEscalationDetailByJob"), QStringLiteral("sJobCode"),
        [&](const QString& text) {
            op.TypeCombo("cboRoomByCode", QStringLiteral("1101"));
            op.Paste("cboJobCodeByCode", text);
            op.TypeCombo("cboPagerByCode", QStringLiteral("3104"));
            return text;
        },
        "Command11", remover("tbRoomEscalationDetailByJob", "sJobCode"));
}

INSTANTIATE_TEST_SUITE_P(Roads, HostileText, Roads::Both(), Roads::Name);

} // namespace e2e_hostiletext
