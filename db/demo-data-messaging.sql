-- Extra rows of the ad-hoc messaging windows and their pickers: loaded after db/demo-data.sql.
-- Today's messages for the history tab (message numbers far above the counter, so the demo's
-- own sends never meet them): one to a person, read; one to every member of a group, read by
-- one of them; one to a group pager, which the history never lists. And duty-manager codes
-- with a quote in their text, for the code picker's search. Sending times never fall before
-- today began, so the history's default range (today) holds them shortly after midnight too.
BEGIN TRANSACTION;

INSERT INTO tbGroupPaging (AdhocID, dtAddedDate, sAddedBy, sPagingGroupNo, sJobType, sRemarks, nPicture, dtReadDate) VALUES
(801, max(datetime('now','localtime','start of day'), datetime('now','localtime','-2 hours')), 'operator',
    '60-9101', '888', 'From: operator--> Please call the lobby about the airport transfer', 0,
    datetime('now','localtime')),
(803, max(datetime('now','localtime','start of day'), datetime('now','localtime','-30 minutes')), 'operator', '60-HKGrp', '888',
    'From: operator--> Linen delivery at the service lift', 0, NULL);

INSERT INTO tbGroupPaging (AdhocID, dtAddedDate, sAddedBy, sPagingGroupNo, sJobType, sRemarks, nPicture, dtReadDate)
SELECT 802, max(datetime('now','localtime','start of day'), datetime('now','localtime','-1 hours')), 'admin', sCallingNo, '888',
       '_GW Engineering Generator test at 16:00, expect a short power cut', 0,
       CASE sPagerNo WHEN '4101' THEN datetime('now','localtime') ELSE NULL END
FROM tbPagingGroupDetail WHERE sGroupName = '_GW Engineering';

INSERT INTO tbDMCode (ServiceCode, Dept, Items) VALUES
('Complaint', 'Front Office', 'Guest''s luggage delayed'),
('Request',   'Concierge',    'Airport transfer');

COMMIT;
