-- Housekeeping and front office: today's duty rosters, linen and material postings of today,
-- and lost items of the last days with photos on the web folder of the server host.
BEGIN TRANSACTION;

-- Today's roster. Ben Tan (3102) has started 1103 and not yet 1104 and 1105; Chloe Lim's list
-- (3103) was made in the second roster window, which marks its rows with her code in the
-- supervisor column; 1202 is flagged and carries a remark, 1203 is started.
INSERT INTO tbDutyRoster (roomNumber, status, maid, supervisor, workDate, priority, active, remark, maidInTime) VALUES
('1103', '2', '3102', '', date('now','localtime') || ' 00:00:00', 10, '', '', datetime('now','localtime','start of day','+9 hours')),
('1104', '2', '3102', '', date('now','localtime') || ' 00:00:00', 20, '', '', NULL),
('1105', '2', '3102', '', date('now','localtime') || ' 00:00:00', 30, '', '', NULL),
('1202', '2', '3103', '3103', date('now','localtime') || ' 00:00:00', 10, '1', 'Guest allergic to feathers', NULL),
('1203', '2', '3103', '3103', date('now','localtime') || ' 00:00:00', 20, '', '', datetime('now','localtime','start of day','+10 hours')),
('1204', '2', '3103', '3103', date('now','localtime') || ' 00:00:00', 30, '', '', NULL);

INSERT INTO tbDutyRosterReport (workDate, roomNumber, maid, supervisor, maidInTime, maidOutTime, status, remark) VALUES
(date('now','localtime') || ' 00:00:00', '1103', '3102', '3105', datetime('now','localtime','start of day','+9 hours'),
    datetime('now','localtime','start of day','+9 hours','+35 minutes'), 'Completed', ''),
(date('now','localtime') || ' 00:00:00', '1203', '3103', '3105', datetime('now','localtime','start of day','+10 hours'),
    NULL, 'In progress', '');

-- Linen issued today and material used on today's jobs.
INSERT INTO tbLinen (room, ItemID, qty, txnDate, maid) VALUES
('1103', 1, 3, datetime('now','localtime','start of day','+9 hours','+20 minutes'), '3102'),
('1103', 4, 2, datetime('now','localtime','start of day','+9 hours','+22 minutes'), '3102'),
('1203', 3, 2, datetime('now','localtime','start of day','+10 hours','+15 minutes'), '3103'),
('2104', 2, 4, datetime('now','localtime','start of day','+8 hours','+40 minutes'), '3201');

INSERT INTO tbMaterial (nJobID, sItemID, sItemQty, sLastUpdate, postby) VALUES
(10001, 1, '2', datetime('now','localtime','start of day','+8 hours','+5 minutes'), '3101'),
(10001, 2, '2', datetime('now','localtime','start of day','+8 hours','+6 minutes'), '3101'),
(10002, 4, '6', datetime('now','localtime','start of day','+7 hours','+50 minutes'), '5101');

-- Lost items of the last days; the reading glasses have two photos.
INSERT INTO tbLostAndFound (LostID, itemdesc, locationId, postdatetime, lastupdate, maid_id, status, numberOfPhoto, lastupdate_maid_id) VALUES
(904, 'Reading glasses in a brown case', '1104', datetime('now','localtime','-1 days'), datetime('now','localtime','-1 days'), '3102', 1, 2, '3102'),
(905, 'Child''s teddy bear', 'Pool deck', datetime('now','localtime','-2 days'), datetime('now','localtime','-2 days'), '3201', 1, 0, '3201'),
(906, 'Phone charger', '2203', datetime('now','localtime','-3 days'), datetime('now','localtime','-1 days'), '3202', 0, 0, 'operator');

INSERT INTO tbMobilePhoto (nJobID, sPath, nPhotoType) VALUES
(904, 'uploads/lost/904/IMG_904_1.jpg', 'Lost'),
(904, 'uploads/lost/904/IMG_904_2.jpg', 'Lost');

COMMIT;
