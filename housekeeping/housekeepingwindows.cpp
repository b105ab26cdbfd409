/*
 * Opens the housekeeping and front-office windows, with one live instance of each held in a
 * guarded pointer. An opener hands its pointer and a factory to Open, which builds the window when
 * the pointer is null and then shows and raises it. Closing a window deletes it and so nulls the
 * pointer, which is why the next opening builds a new one. The accessors at the end read the same
 * pointers.
 */
#include "housekeeping/housekeepingwindows.h"

#include "foundation/captions.h"
#include "foundation/globals.h"
#include "foundation/widgets/sharedwindows.h"
#include "housekeeping/frmfrontdesk.h"
#include "housekeeping/frmitemcatalogue.h"
#include "housekeeping/frmlostandfound.h"
#include "housekeeping/frmradatabase.h"
#include "housekeeping/frmroomassignment.h"
#include "housekeeping/frmusagereport.h"

#include <QApplication>
#include <QPointer>

#include <functional>
#include <iterator>

namespace HousekeepingWindows {
namespace {

QPointer<QWidget> owner;
// Typed by the base class so that it can hold either version of the window.
QPointer<frmRoomAssignment> roomAssignment;
QPointer<frmRADatabase> raDatabase;
QPointer<frmItemCatalogue> linenItem;
QPointer<frmItemCatalogue> materialItem;
QPointer<frmUsageReport> linenReport;
QPointer<frmUsageReport> materialReport;
QPointer<frmLostAndFound> lostAndFound;
QPointer<frmFrontDesk> frontDesk;

QWidget* Owner() { return owner ? owner.data() : Globals::MainForm.data(); }

// Callers name T explicitly, since a lambda cannot be matched to the std::function parameter by
// deduction.
template <typename T>
void Open(QPointer<T>& slot, const std::function<T*(QWidget*)>& make)
{
    if (!slot) {
        slot = make(Owner());
        // A widget with a parent is otherwise embedded in it; the flag makes it a separate window
        // that the parent still owns.
        slot->setWindowFlag(Qt::Window, true);
        // Deletion on close is what nulls slot; without it a closed window would stay hidden and
        // be shown again with its old contents.
        slot->setAttribute(Qt::WA_DeleteOnClose);
    }
    slot->show();
    slot->raise();
    slot->activateWindow();
}

} // namespace

HousekeepingNotifier* Notifier()
{
    static HousekeepingNotifier* notifier = new HousekeepingNotifier();
    return notifier;
}

void SetOwner(QWidget* w) { owner = w; }

// The open window is replaced when "is version 2" equals "version 1 is wanted": true and true, or
// false and false, are the two mismatches. It is deleted at once, not later, so that the pointer
// is already null when Open tests it.
void OpenRoomAssignment()
{
    const bool version1 = Globals::Workstation.LoadRoomAssignment.trimmed() == QLatin1String("1");
    // The setting may have changed since the open window was made: the other version replaces it.
    if (roomAssignment && roomAssignment->inherits("frmRoomAssignment2") == version1)
        delete roomAssignment.data();
    Open<frmRoomAssignment>(roomAssignment, [version1](QWidget* p) -> frmRoomAssignment* {
        if (version1)
            return new frmRoomAssignment(p);
        return new frmRoomAssignment2(p);
    });
}

void OpenRADatabase()
{
    Open<frmRADatabase>(raDatabase, [](QWidget* p) { return new frmRADatabase(p); });
}

void OpenLinenItem()
{
    Open<frmItemCatalogue>(linenItem,
                           [](QWidget* p) { return new frmItemCatalogue(Housekeeping::ItemKind::Linen, p); });
}

void OpenMaterialItem()
{
    Open<frmItemCatalogue>(materialItem,
                           [](QWidget* p) { return new frmItemCatalogue(Housekeeping::ItemKind::Material, p); });
}

void OpenLinenReport()
{
    Open<frmUsageReport>(linenReport, [](QWidget* p) { return new frmUsageReport(Housekeeping::ItemKind::Linen, p); });
}

void OpenMaterialReport()
{
    Open<frmUsageReport>(materialReport,
                         [](QWidget* p) { return new frmUsageReport(Housekeeping::ItemKind::Material, p); });
}

void OpenLostAndFound()
{
    Open<frmLostAndFound>(lostAndFound, [](QWidget* p) { return new frmLostAndFound(p); });
}

void OpenFrontDesk()
{
    Open<frmFrontDesk>(frontDesk, [](QWidget* p) {
        auto* w = new frmFrontDesk(p);
        // Connected in the factory, so once per window made; bringing an open desk to the front
        // adds no second connection.
        QObject::connect(w, &frmFrontDesk::jobsSaved, Notifier(), &HousekeepingNotifier::listsChanged);
        return w;
    });
}

QString PendingSendText()
{
    // Looks through the application's top-level widgets, not the frontDesk pointer, so a busy desk
    // made elsewhere is found too.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* desk = qobject_cast<frmFrontDesk*>(w); desk && desk->Busy())
            return Module_Main::CaptionText(1955, QStringLiteral("A check-out is being sent and the server has not "
                                                                 "answered yet. Exit once the Front Desk window has "
                                                                 "told which rooms were checked out."));
    return QString();
}

// The table is static, so the returned pointer stays valid; count may be null when the caller does
// not need the length.
const MenuEntry* MenuEntries(int* count)
{
    static const MenuEntry entries[] = {{"mnuRAAssignment", &OpenRoomAssignment},
                                        {"mnuRAdatabase", &OpenRADatabase},
                                        {"mnuLinenItem", &OpenLinenItem},
                                        {"mnuLinenReport", &OpenLinenReport},
                                        {"mnuMaterialItem", &OpenMaterialItem},
                                        {"mnuMaterialReport", &OpenMaterialReport},
                                        {"mnuLostAndFound", &OpenLostAndFound}};
    if (count)
        *count = static_cast<int>(std::size(entries));
    return entries;
}

frmRoomAssignment* RoomAssignment() { return roomAssignment; }
frmRADatabase* RADatabase() { return raDatabase; }
frmItemCatalogue* LinenItem() { return linenItem; }
frmItemCatalogue* MaterialItem() { return materialItem; }
frmUsageReport* LinenReport() { return linenReport; }
frmUsageReport* MaterialReport() { return materialReport; }
frmLostAndFound* LostAndFound() { return lostAndFound; }
frmFrontDesk* FrontDesk() { return frontDesk; }

} // namespace HousekeepingWindows
