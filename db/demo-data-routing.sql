-- Extra rows of the routing and catalogue editors: loaded after db/demo-data.sql.
-- The escalation levels 4 to 6 of two job codes, so the catalogue editor shows every level
-- box filled for them (job entry reads level 1 only).
BEGIN TRANSACTION;

INSERT INTO tbJobExpireByJob (sJobCode, nExpireLevel, nExpireTimer) VALUES
('1001', 4, 40), ('1001', 5, 50), ('1001', 6, 60),
('8004', 4, 20), ('8004', 5, 25), ('8004', 6, 30);

-- The code lists and two employees of the employee card.
INSERT INTO tbGreetation (nID, Description) VALUES (1, 'Mr'), (2, 'Mrs'), (3, 'Ms'), (4, 'Dr');
INSERT INTO tbCountry (CountryCode, Description) VALUES
('HK', 'Hong Kong'), ('MY', 'Malaysia'), ('SG', 'Singapore');
INSERT INTO tbState (StateCode, Description) VALUES
('KL', 'Kuala Lumpur'), ('PG', 'Penang'), ('SL', 'Selangor');
INSERT INTO tbSection (SectionCode, Description) VALUES
('FO', 'Front Office'), ('RM', 'Rooms'), ('TE', 'Technical');
INSERT INTO tbEmployeeDetails (sEmployeeCode, FirstName, MiddleInitial, LastName, OtherName, Gender, DisplayName,
    BirthDate, ICNo, PassportNo, PBPlaceOfIssue, PBExpiryDate, Greetation, Nationality, HomeAddress1, HomeAddress2,
    HomeAddress3, HomeAddress4, HomeStateCode, HomeCountry, HomeTelNo, HandPhoneNo, eMailAddr, CompanyName,
    JobPosition, OfficeTelNo, SectionCode, DepartmentCode, DivisionCode, sExtension, OfficeFaxNo, sPagerNo, sDID,
    GuestRemarks, eMailAddrOffice) VALUES
('E1001', 'John', 'K', 'Smith', 'Johnny', '1', 'John K Smith', '1985-04-12 00:00:00', '850412-14-5011', 'A1234567',
    'MY', '2029-06-30 00:00:00', 1, 'MY', '12 Jalan Ampang', 'Taman Ampang', '50450 Kuala Lumpur', '', 'KL', 'MY',
    '03-4251 1001', '012-555 1001', 'john.smith@example.com', 'Harbour Tower Hotel', 'Duty Manager', '03-2141 8000',
    'FO', 'HK', 'HK', '8001', '03-2141 8001', '3101', '03-2141 8101', 'Speaks Malay and Cantonese',
    'j.smith@harbourtower.example'),
('E1002', 'Mei', '', 'Tan', '', '2', 'Mei Tan', '', '', '', '', '', 3, 'SG', '8 Orchard Road', '', '', '', '', 'SG',
    '', '', '', 'Garden Wing Hotel', 'Engineer', '', 'TE', 'ENG', 'ENG', '8002', '', '4101', '', '', '');

COMMIT;
