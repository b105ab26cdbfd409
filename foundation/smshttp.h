#pragma once
// SMSHttp: small form posts over HTTP. sendSMS tells the web endpoint "/DERUdavaz.php" on the
// server host that something changed (paging-directory entries added, changed or removed, a
// job followed up). Each post blocks its caller until the answer arrives or the time-out ends
// (a local event loop runs meanwhile, the person's input held as in the waits for the database,
// and the wait note says how long it waits at most).
// Callers create an object when they need one.
#include <QString>

#include <memory>

class QNetworkAccessManager;

class SMSHttp {
public:
    SMSHttp();
    ~SMSHttp();
    SMSHttp(const SMSHttp&) = delete;
    SMSHttp& operator=(const SMSHttp&) = delete;

    // Posts maid_id, old_maid_id (when not "") and action to <URL>/DERUdavaz.php. The reply is
    // not used; a failure shows in the daily log only.
    void sendSMS(const QString& Action, const QString& maidID, const QString& oldmaidid);
    // Posts the content to the general address; the reply, "" after a failure.
    QString sendCAS(const QString& content);
    // Asks the SMS provider for the credit; true when the reply was a credit.
    bool getCredit(const QString& userID, const QString& password);
    double getCreditValue() const { return credit_; }
    // The reply of the last getCredit that failed.
    QString LastError() const { return lastError_; }
    // Makes one folder level; every failure is ignored.
    void MakeDirectory(const QString& sDirName);

    // The form body sendSMS posts (values URL-encoded).
    static QString SmsBody(const QString& Action, const QString& maidID, const QString& oldmaidid);
    // Where sendSMS posts: the URL setting (or http://<server> before it is read) + "/DERUdavaz.php".
    static QString EndpointUrl();

    // The provider's credit endpoint and the general address (settable for tests and sites).
    QString CreditAddress() const { return creditAddress_; }
    void SetCreditAddress(const QString& url) { creditAddress_ = url; }
    QString GeneralAddress() const { return generalAddress_; }
    void SetGeneralAddress(const QString& url) { generalAddress_ = url; }
    // The longest a post may take, in milliseconds.
    int TimeoutMs = 30000;

private:
    // One synchronous POST; the reply text whatever its status, "" after a failure (logged with
    // logBody in place of the body, so a password never reaches the log).
    QString httpPost(const QString& url, const QString& body, const QString& logBody);

    QString creditAddress_;
    double credit_ = 0;
    QString lastError_;
    QString generalAddress_;
    std::unique_ptr<QNetworkAccessManager> manager_;
};
