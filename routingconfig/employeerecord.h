#pragma once
// The employee card's record: clsEmployeeDetail, and the reading of one employee's row out of
// a record-set text (foundation/clsrsformat.h) by rows and fields.
#include <QDate>
#include <QString>
#include <QStringList>

// One row of tbEmployeeDetails.
class clsEmployeeDetail {
public:
    QString sEmployeeCode;
    QString FirstName;
    QDate BirthDate;
    QString DisplayName;
    QString MiddleInitial;
    QString LastName;
    QString OtherName;
    int Gender = 0;
    QString ICNo;
    QString PassportNo;
    QString PBPlaceOfIssue;
    QDate PBExpiryDate;
    int Greetation = 0;
    QString Nationality;
    QString HomeAddress1;
    QString HomeAddress2;
    QString HomeAddress3;
    QString HomeAddress4;
    QString HomeCountry;
    QString HomeStateCode;
    QString HomeTelNo;
    QString HandPhoneNo;
    QString eMailAddr;
    QString CompanyName;
    QString JobPosition;
    QString OfficeTelNo;
    QString OfficeFaxNo;
    QString sExtension;
    QString sPagerNo;
    QString sDID;
    QString SectionCode;
    QString DepartmentCode;
    QString DivisionCode;
    QString eMailAddrOffice;
    QString GuestRemarks;
};

namespace EmployeeRecord {

// The card shows positions 1 to 35, position 1 being the employee code.
constexpr int Positions = 35;

// The statement of one employee's row.
QString EmployeeSql(const QString& employeeCode);

// Reads the row of the employee out of a record-set text: the data row whose sEmployeeCode
// field (named so in the field-name row; field 0 when no field has that name) equals the code,
// exactly. fields receives the row's fields from the code on: fields[0] is position 1. Gives
// true when all 35 positions were there; false with no field when no row is the employee's;
// false with the fields there were when the row ends before position 35.
bool ReadEmployee(const QString& recordSetText, const QString& employeeCode, QStringList& fields);

// "first,middle last": the display name of the card.
QString DisplayName(const QString& first, const QString& middle, const QString& last);

} // namespace EmployeeRecord
