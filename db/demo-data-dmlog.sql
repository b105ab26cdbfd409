-- Duty-manager log: a few more cases of the last hours, guest and inter-department, naming the
-- codes of the demo hotel.
BEGIN TRANSACTION;

INSERT INTO tbDMLog (Property, CreatedDate, CreatedBy, Room, GuestName, sCheckIn, sLanguage, sLocation,
    ArrivalDate, DepartureDate, sStatus, CaseGroup, CaseDept, IncidentDate, sAttachment,
    IncidentDetail, IncidentFinding, ClosedDate, ClosedBy, CancelledDate, CancelledBy, bRoom) VALUES
('1 - Harbour Tower', datetime('now','localtime','-3 hours'), 'operator', '1102', 'Mei Chen',
    'Checked in 2 days ago', 'ZH', 'Bathroom',
    date('now','localtime','-2 days'), date('now','localtime','+2 days'), 'Opened',
    'Complaint', 'Housekeeping - Room cleanliness', datetime('now','localtime','-3 hours'), '0',
    'Hair found in the bathtub on arrival.', 'Room re-cleaned; the floor supervisor told.', NULL, NULL, NULL, NULL, 1),
('2 - Garden Wing', datetime('now','localtime','-5 hours'), 'admin', 'Pool deck', 'Lifeguard 4101',
    '', '', 'Recreation', NULL, NULL, 'Pending',
    'Incident', 'Security - Guest injury', datetime('now','localtime','-5 hours'), '0',
    'A child slipped near the pool''s shallow end; first aid given.', '', NULL, NULL, NULL, NULL, 0),
('1 - Harbour Tower', datetime('now','localtime','-8 hours'), 'admin', '1103', 'Hiroshi Tanaka',
    '', 'JA', 'Room', date('now','localtime','-3 days'), date('now','localtime','+3 days'), 'Cancelled',
    'Complaint', 'Food & Beverage - Late delivery', datetime('now','localtime','-9 hours'), '0',
    'Breakfast order late; the guest left before it came and cancelled the complaint.', '', NULL, NULL,
    datetime('now','localtime','-8 hours'), 'admin', 1);

COMMIT;
