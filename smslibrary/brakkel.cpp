// The SMS insertion export: one call queues one outgoing SMS row in GNS_MessageTx.
#include "brakkel.h"

#include "odbcrecordset.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <thread>

namespace brakkel {
namespace {

// The record set over the SMS gateway's outgoing-message table. The table is named without
// schema or brackets so the same statements run on the gateway's SQL Server (where the
// login's default schema dbo resolves it) and on SQLite and PostgreSQL.
class db : public OdbcRecordset {
public:
    db()
    {
        msg_id.column = "msg_id";
        msg_date.column = "msg_date";
        msg_date.kind = RecordField::Kind::Timestamp;
        msg_receiver.column = "msg_receiver";
        msg_text.column = "msg_text";
        msg_status.column = "msg_status";
        msg_status.kind = RecordField::Kind::Byte;
        msg_processing.column = "msg_processing";
        msg_processing.kind = RecordField::Kind::Byte;
    }
    ~db() override { Close(); }

    RecordField msg_id;
    RecordField msg_date;
    RecordField msg_receiver;
    RecordField msg_text;
    RecordField msg_status;
    RecordField msg_processing;

protected:
    std::string GetDefaultConnect() const override { return "DSN=sms"; }
    std::string GetDefaultSQL() const override { return "GNS_MessageTx"; }
    std::vector<RecordField*> Fields() override
    {
        return {&msg_id, &msg_date, &msg_receiver, &msg_text, &msg_status, &msg_processing};
    }
};

// The library has no window: its messages go to the standard error stream.
void Report(const std::string& message)
{
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
}

void Pause()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// The database error of a data source that allows no updates, naming it; the driver's own
// message follows when a refused insert gave one.
OdbcError NoUpdatesError(const std::string& dataSource, const std::string& driverMessage = std::string())
{
    std::string message = "The data source \"" + dataSource + "\" allows no updates; the SMS was not written";
    if (!driverMessage.empty())
        message += " (" + driverMessage + ")";
    return OdbcError(message, true);
}

void Insert(const std::string& number, const std::string& text)
{
    auto rs = std::make_unique<db>();
    rs->Open();
    if (!rs->IsOpen()) {
        rs.reset();
        Report("Cannot open smsDB in Brakkel.dll");
        std::exit(1);
    }
    rs->AddNew();
    rs->msg_receiver.text = "+" + number;
    rs->msg_text.text = text;
    // A data source that allows no updates is a database error like any other: the caller's
    // person is told, by the data source's name, instead of the row vanishing unseen.
    std::string dataSource = rs->DataSourceName();
    if (dataSource.empty())
        dataSource = "sms";
    bool written = false;
    for (int check = 1; check <= 4; ++check) {
        if (rs->CanUpdate()) {
            try {
                rs->Update();
            } catch (const OdbcError& e) {
                if (e.ReadOnly())
                    throw NoUpdatesError(dataSource, e.what());
                throw;
            }
            written = true;
            if (rs->IsOpen())
                rs->Close();
            break;
        }
        if (check == 4 && rs->IsOpen())
            rs->Close();
        Pause();
    }
    if (rs->IsOpen())
        rs->Close();
    Pause();
    if (!written)
        throw NoUpdatesError(dataSource);
}

} // namespace
} // namespace brakkel

extern "C" BRAKKEL_EXPORT void Brakkel(const char* number, const char* text)
{
    // Nothing may leave the export: every failure ends here as a message.
    try {
        brakkel::Insert(number ? number : "", text ? text : "");
    } catch (const std::exception& e) {
        brakkel::Report(std::string("Error Occur in Brakkel.dll: ") + e.what());
    } catch (...) {
        brakkel::Report("Error Occur in Brakkel.dll: unknown error");
    }
}
