-- The demo hotel, the main window's lists: scheduled jobs in several states, follow-ups and
-- escalations of the open jobs of today. The SMS gateway's failed messages are in
-- db/sms-demo-data.sql (the gateway's own database).
--
-- The scheduled jobs come from the duty manager's desk and are assigned to other runners, so
-- the operator's job list stays as it is; the operator sees them in the ScheduledJob folder
-- through the job-type rights. The follow-ups and escalations belong to the opened jobs of
-- today (10002, 10008, 10009), so the lists show them with the default "active jobs only".
BEGIN TRANSACTION;

INSERT INTO tbJobMasterSchedule (nJobID, dtAddedDate, sAddedBy, nStatus, sRoomNo, sExtNo, sGuestCode,
    sJobType, sGuestName, nAssignType, sAssignToDept, sAssignToUser, sRemarks, nIsNew, sNotifyUsers,
    nCount, sAddedUserDept, sJobCode, sCourtesy, Duration, dtNextExpire, sMobileNo, sOther, sQty, nPicture) VALUES
-- Opened: a taxi for tomorrow morning, and towels for this evening's arrival (escalated once)
(10051, datetime('now','localtime','start of day','+1 days','+7 hours'), 'admin', 1,
    '2204', '52204', 'G21591', '005', 'Benjamin Scott', 0, 'Nadia Hassan', '7101',
    'Benjamin Scott-1xTaxi Booking to the airport', 1, '', 0, 'Duty Manager', '5001', 0, 15,
    datetime('now','localtime','start of day','+1 days','+7 hours','+15 minutes'), '60-7101',
    'to the airport', '1', 0),
(10052, datetime('now','localtime','start of day','+18 hours'), 'admin', 1,
    '1105', '51105', 'G20148', '001', 'Ahmad Faizal', 1, 'Housekeeping', 'TBA',
    'Ahmad Faizal-2xExtra Towels ', 1, '', 2, 'Duty Manager', '1001', 0, 20,
    datetime('now','localtime','start of day','+18 hours','+20 minutes'), 'TBA', '', '2', 0),
-- Pending, time-out and completed ones of the last days
(10053, datetime('now','localtime','start of day','+2 days','+10 hours'), 'admin', 2,
    '1302', '51302', 'G20777', '003', 'James Taylor', 0, 'Kavitha Nair', '5101',
    'James Taylor-1xIce Bucket ', 0, '', 0, 'Duty Manager', '3003', 0, 30,
    datetime('now','localtime','start of day','+2 days','+10 hours','+30 minutes'), '60-5101', '', '1', 0),
(10054, datetime('now','localtime','start of day','-1 days','+9 hours'), 'admin', 7,
    '2101', '52101', 'G21110', '001', 'Thomas Weber', 0, 'Farid Ismail', '3201',
    'Thomas Weber-2xExtra Pillows ', 0, '', 1, 'Duty Manager', '1002', 0, 20,
    datetime('now','localtime','start of day','-1 days','+9 hours','+20 minutes'), '60-3201', '', '2', 0),
(10055, datetime('now','localtime','start of day','-2 days','+8 hours'), 'admin', 0,
    '1202', '51202', 'G20407', '005', 'Nur Aisyah', 0, 'Nadia Hassan', '7101',
    'Nur Aisyah-1xTaxi Booking to the mall', 0, '', 0, 'Duty Manager', '5001', 0, 15,
    datetime('now','localtime','start of day','-2 days','+8 hours','+15 minutes'), '60-7101', 'to the mall', '1', 0);

-- What the scheduled save records of each (action 0).
INSERT INTO tbJobMasterScheduleLog (nJobID, dtAddedDate, sAddedBy, sRoomNo, sGuestName,
    sAssignToUser, sRemarks, dtCreated, nAction)
SELECT nJobID, dtAddedDate, sAddedBy, sRoomNo, sGuestName, sAssignToUser,
       substr(sRemarks, instr(sRemarks, '-') + 1), datetime('now','localtime','-3 days'), 0
FROM tbJobMasterSchedule WHERE nJobID BETWEEN 10051 AND 10055;

INSERT INTO tbJobSent (nJobID, sJobcode, nQty)
SELECT nJobID, sJobCode, CAST(sQty AS INTEGER) FROM tbJobMasterSchedule WHERE nJobID BETWEEN 10051 AND 10055;

UPDATE CounterJob SET CounterNo = max(CounterNo, 10055);

-- Follow-ups of today's opened jobs: two not read yet.
INSERT INTO tbJobFollowUp (nJobID, sAddedBy, dtAddedDate, nStatus, sRemarks, nIsNew) VALUES
(10002, 'admin', max(datetime('now','localtime','-6 minutes'), datetime('now','localtime','start of day')), 1,
    'ReAssign Job 10002 By:admin From : Henry Chua To : Irfan Yusof', 1),
(10008, 'admin', max(datetime('now','localtime','-2 minutes'), datetime('now','localtime','start of day')), 1,
    'Opened ** admin ** Minibar list sent to the runner', 0),
(10009, 'operator', max(datetime('now','localtime','-1 minutes'), datetime('now','localtime','start of day')), 1,
    'Opened ** operator ** Nurse on the way, guest resting', 1);

-- Escalations of today's opened jobs: one not read yet.
INSERT INTO tbJobReminder (nJobID, sAddedBy, dtAddedDate, nStatus, sRemarks, nIsNew, sPagingName) VALUES
(10002, '[System]', max(datetime('now','localtime','-4 minutes'), datetime('now','localtime','start of day')), 1,
    'Job not completed in 30 min - escalated to level 1', 1, '4201'),
(10009, '[System]', max(datetime('now','localtime','-1 minutes'), datetime('now','localtime','start of day')), 2,
    'Job not completed in 5 min - escalated to level 2', 0, '9901');

COMMIT;
