-- Demo data of a small hotel: two properties, 60 guest rooms, common areas on four floors,
-- the job catalogue, the paging directory with its call paths, two users, and a handful of
-- jobs in every state. Load it into a database made from db/schema-sqlite.sql
-- (scripts/make-demo-db.sh does both). Dates of current jobs are relative to the moment the
-- demo database is created, so a database made today shows today's jobs.
-- Users and passwords: see db/README.md.
BEGIN TRANSACTION;

-- ---- properties, VIP codes, departments ---------------------------------------------------
INSERT INTO BlockNo (nBlock, BlockDesc, sGroupMobile, DefaultRunner) VALUES
(1, 'Harbour Tower', '_HT', '60-9101'),
(2, 'Garden Wing',   '_GW', '60-9102');

INSERT INTO tbVIP (VIP, VIPDesc) VALUES
('V1',  'VIP - Repeat Guest'),
('V2',  'VVIP - Suite Guest'),
('V3',  'Honeymoon'),
('CIP', 'Commercially Important Person');

INSERT INTO tbDivision (DivisionCode, Description) VALUES
('HK', 'Housekeeping'), ('ENG', 'Engineering'), ('FNB', 'Food & Beverage'),
('LDY', 'Laundry'), ('CON', 'Concierge'), ('IT', 'IT & Telephone'),
('FO', 'Front Office'), ('SEC', 'Security'), ('DM', 'Duty Manager');

INSERT INTO tbDepartment (DeptCode, Description)
SELECT DivisionCode, Description FROM tbDivision;

-- ---- guest rooms (RoomNo: property digit, floor digit, room) -------------------------------
INSERT INTO Room (RoomNo, ExtNo, GuestName, CustomerID, GroupID, BlockNo, CheckInDate, CheckOutDate, CheckOutTime, Language, VIP) VALUES
('1101','51101','John Smith','G20000','Deluxe','1',datetime('now','localtime','start of day','-1 days','+15 hours'),datetime('now','localtime','start of day','+1 days','+12 hours'),datetime('now','localtime','start of day','+1 days','+12 hours'),'EN',''),
('1102','51102','Mei Chen','G20037','Deluxe','1',datetime('now','localtime','start of day','-2 days','+15 hours'),datetime('now','localtime','start of day','+2 days','+12 hours'),datetime('now','localtime','start of day','+2 days','+12 hours'),'ZH',''),
('1103','51103','Hiroshi Tanaka','G20074','Deluxe','1',datetime('now','localtime','start of day','-3 days','+15 hours'),datetime('now','localtime','start of day','+3 days','+12 hours'),datetime('now','localtime','start of day','+3 days','+12 hours'),'JA',''),
('1104','51104','Anna Müller','G20111','Deluxe','1',datetime('now','localtime','start of day','-4 days','+15 hours'),datetime('now','localtime','start of day','+4 days','+12 hours'),datetime('now','localtime','start of day','+4 days','+12 hours'),'DE',''),
('1105','51105','Ahmad Faizal','G20148','Deluxe','1',datetime('now','localtime','start of day','-1 days','+15 hours'),datetime('now','localtime','start of day','+5 days','+12 hours'),datetime('now','localtime','start of day','+5 days','+12 hours'),'MS','V3'),
('1106','51106','Sarah Johnson','G20185','Deluxe','1',datetime('now','localtime','start of day','-2 days','+15 hours'),datetime('now','localtime','start of day','+1 days','+12 hours'),datetime('now','localtime','start of day','+1 days','+12 hours'),'EN',''),
('1107','51107','','','Deluxe','1',NULL,NULL,NULL,'',''),
('1108','51108','Priya Sharma','G20259','Deluxe','1',datetime('now','localtime','start of day','-4 days','+15 hours'),datetime('now','localtime','start of day','+3 days','+12 hours'),datetime('now','localtime','start of day','+3 days','+12 hours'),'EN',''),
('1109','51109','Carlos Garcia','G20296','Deluxe','1',datetime('now','localtime','start of day','-1 days','+15 hours'),datetime('now','localtime','start of day','+4 days','+12 hours'),datetime('now','localtime','start of day','+4 days','+12 hours'),'ES',''),
('1110','51110','Emma Brown','G20333','Deluxe','1',datetime('now','localtime','start of day','-2 days','+15 hours'),datetime('now','localtime','start of day','+5 days','+12 hours'),datetime('now','localtime','start of day','+5 days','+12 hours'),'EN',''),
('1201','51201','Kenji Watanabe','G20370','Deluxe','1',datetime('now','localtime','start of day','-3 days','+15 hours'),datetime('now','localtime','start of day','+1 days','+12 hours'),datetime('now','localtime','start of day','+1 days','+12 hours'),'EN',''),
('1202','51202','Nur Aisyah','G20407','Deluxe','1',datetime('now','localtime','start of day','-4 days','+15 hours'),datetime('now','localtime','start of day','+2 days','+12 hours'),datetime('now','localtime','start of day','+2 days','+12 hours'),'ZH','CIP'),
('1203','51203','David Lee','G20444','Deluxe','1',datetime('now','localtime','start of day','-1 days','+15 hours'),datetime('now','localtime','start of day','+3 days','+12 hours'),datetime('now','localtime','start of day','+3 days','+12 hours'),'JA',''),
('1204','51204','','','Deluxe','1',NULL,NULL,NULL,'',''),
('1205','51205','Wang Fang','G20518','Deluxe','1',datetime('now','localtime','start of day','-3 days','+15 hours'),datetime('now','localtime','start of day','+5 days','+12 hours'),datetime('now','localtime','start of day','+5 days','+12 hours'),'MS',''),
('1206','51206','Rajesh Kumar','G20555','Deluxe','1',datetime('now','localtime','start of day','-4 days','+15 hours'),datetime('now','localtime','start of day','+1 days','+12 hours'),datetime('now','localtime','start of day','+1 days','+12 hours'),'EN',''),
('1207','51207','Olivia Wilson','G20592','Deluxe','1',datetime('now','localtime','start of day','-1 days','+15 hours'),datetime('now','localtime','start of day','+2 days','+12 hours'),datetime('now','localtime','start of day','+2 days','+12 hours'),'ZH',''),
('1208','51208','Tan Boon Huat','G20629','Deluxe','1',datetime('now','localtime','start of day','-2 days','+15 hours'),datetime('now','localtime','start of day','+3 days','+12 hours'),datetime('now','localtime','start of day','+3 days','+12 hours'),'EN',''),
('1209','51209','Yuki Sato','G20666','Deluxe','1',datetime('now','localtime','start of day','-3 days','+15 hours'),datetime('now','localtime','start of day','+4 days','+12 hours'),datetime('now','localtime','start of day','+4 days','+12 hours'),'ES',''),
('1210','51210','Lucas Silva','G20703','Deluxe','1',datetime('now','localtime','start of day','-4 days','+15 hours'),datetime('now','localtime','start of day','+5 days','+12 hours'),datetime('now','localtime','start of day','+5 days','+12 hours'),'EN',''),
('1301','51301','','','Suite','1',NULL,NULL,NULL,'',''),
('1302','51302','James Taylor','G20777','Suite','1',datetime('now','localtime','start of day','-2 days','+15 hours'),datetime('now','localtime','start of day','+2 days','+12 hours'),datetime('now','localtime','start of day','+2 days','+12 hours'),'ZH','V1'),
('1303','51303','Zhang Min','G20814','Suite','1',datetime('now','localtime','start of day','-3 days','+15 hours'),datetime('now','localtime','start of day','+3 days','+12 hours'),datetime('now','localtime','start of day','+3 days','+12 hours'),'JA','V2'),
('1304','51304','Isabella Rossi','G20851','Suite','1',datetime('now','localtime','start of day','-4 days','+15 hours'),datetime('now','localtime','start of day','+4 days','+12 hours'),datetime('now','localtime','start of day','+4 days','+12 hours'),'DE','V1'),
('1305','51305','Michael Chan','G20888','Suite','1',datetime('now','localtime','start of day','-1 days','+15 hours'),datetime('now','localtime','start of day','+5 days','+12 hours'),datetime('now','localtime','start of day','+5 days','+12 hours'),'MS','V1'),
('1306','51306','Siti Nurhaliza','G20925','Suite','1',datetime('now','localtime','start of day','-2 days','+15 hours'),datetime('now','localtime','start of day','+1 days','+12 hours'),datetime('now','localtime','start of day','+1 days','+12 hours'),'EN','V2'),
('1307','51307','Peter Novak','G20962','Suite','1',datetime('now','localtime','start of day','-3 days','+15 hours'),datetime('now','localtime','start of day','+2 days','+12 hours'),datetime('now','localtime','start of day','+2 days','+12 hours'),'ZH','V1'),
('1308','51308','','','Suite','1',NULL,NULL,NULL,'',''),
('1309','51309','Ali Hassan','G21036','Suite','1',datetime('now','localtime','start of day','-1 days','+15 hours'),datetime('now','localtime','start of day','+4 days','+12 hours'),datetime('now','localtime','start of day','+4 days','+12 hours'),'ES','V2'),
('1310','51310','Grace Ho','G21073','Suite','1',datetime('now','localtime','start of day','-2 days','+15 hours'),datetime('now','localtime','start of day','+5 days','+12 hours'),datetime('now','localtime','start of day','+5 days','+12 hours'),'EN','V1'),
('2101','52101','Thomas Weber','G21110','Deluxe','2',datetime('now','localtime','start of day','-3 days','+15 hours'),datetime('now','localtime','start of day','+1 days','+12 hours'),datetime('now','localtime','start of day','+1 days','+12 hours'),'EN',''),
('2102','52102','Chloe Dubois','G21147','Deluxe','2',datetime('now','localtime','start of day','-4 days','+15 hours'),datetime('now','localtime','start of day','+2 days','+12 hours'),datetime('now','localtime','start of day','+2 days','+12 hours'),'ZH',''),
('2103','52103','Arjun Patel','G21184','Deluxe','2',datetime('now','localtime','start of day','-1 days','+15 hours'),datetime('now','localtime','start of day','+3 days','+12 hours'),datetime('now','localtime','start of day','+3 days','+12 hours'),'JA',''),
('2104','52104','Linda Ng','G21221','Deluxe','2',datetime('now','localtime','start of day','-2 days','+15 hours'),datetime('now','localtime','start of day','+4 days','+12 hours'),datetime('now','localtime','start of day','+4 days','+12 hours'),'DE',''),
('2105','52105','','','Deluxe','2',NULL,NULL,NULL,'',''),
('2106','52106','Ella Andersson','G21295','Deluxe','2',datetime('now','localtime','start of day','-4 days','+15 hours'),datetime('now','localtime','start of day','+1 days','+12 hours'),datetime('now','localtime','start of day','+1 days','+12 hours'),'EN',''),
('2107','52107','Park Ji-ho','G21332','Deluxe','2',datetime('now','localtime','start of day','-1 days','+15 hours'),datetime('now','localtime','start of day','+2 days','+12 hours'),datetime('now','localtime','start of day','+2 days','+12 hours'),'ZH',''),
('2108','52108','Rina Kato','G21369','Deluxe','2',datetime('now','localtime','start of day','-2 days','+15 hours'),datetime('now','localtime','start of day','+3 days','+12 hours'),datetime('now','localtime','start of day','+3 days','+12 hours'),'EN',''),
('2109','52109','Daniel Cohen','G21406','Deluxe','2',datetime('now','localtime','start of day','-3 days','+15 hours'),datetime('now','localtime','start of day','+4 days','+12 hours'),datetime('now','localtime','start of day','+4 days','+12 hours'),'ES',''),
('2110','52110','Amelia Clarke','G21443','Deluxe','2',datetime('now','localtime','start of day','-4 days','+15 hours'),datetime('now','localtime','start of day','+5 days','+12 hours'),datetime('now','localtime','start of day','+5 days','+12 hours'),'EN',''),
('2201','52201','Wong Kar Lok','G21480','Deluxe','2',datetime('now','localtime','start of day','-1 days','+15 hours'),datetime('now','localtime','start of day','+1 days','+12 hours'),datetime('now','localtime','start of day','+1 days','+12 hours'),'EN',''),
('2202','52202','','','Deluxe','2',NULL,NULL,NULL,'',''),
('2203','52203','Noor Farah','G21554','Deluxe','2',datetime('now','localtime','start of day','-3 days','+15 hours'),datetime('now','localtime','start of day','+3 days','+12 hours'),datetime('now','localtime','start of day','+3 days','+12 hours'),'JA',''),
('2204','52204','Benjamin Scott','G21591','Deluxe','2',datetime('now','localtime','start of day','-4 days','+15 hours'),datetime('now','localtime','start of day','+4 days','+12 hours'),datetime('now','localtime','start of day','+4 days','+12 hours'),'DE',''),
('2205','52205','Lim Siew Ling','G21628','Deluxe','2',datetime('now','localtime','start of day','-1 days','+15 hours'),datetime('now','localtime','start of day','+5 days','+12 hours'),datetime('now','localtime','start of day','+5 days','+12 hours'),'MS',''),
('2206','52206','Ravi Shankar','G21665','Deluxe','2',datetime('now','localtime','start of day','-2 days','+15 hours'),datetime('now','localtime','start of day','+1 days','+12 hours'),datetime('now','localtime','start of day','+1 days','+12 hours'),'EN',''),
('2207','52207','Julia Novak','G21702','Deluxe','2',datetime('now','localtime','start of day','-3 days','+15 hours'),datetime('now','localtime','start of day','+2 days','+12 hours'),datetime('now','localtime','start of day','+2 days','+12 hours'),'ZH',''),
('2208','52208','Kevin O''Brien','G21739','Deluxe','2',datetime('now','localtime','start of day','-4 days','+15 hours'),datetime('now','localtime','start of day','+3 days','+12 hours'),datetime('now','localtime','start of day','+3 days','+12 hours'),'EN','V3'),
('2209','52209','','','Deluxe','2',NULL,NULL,NULL,'',''),
('2210','52210','Chen Jie','G21813','Deluxe','2',datetime('now','localtime','start of day','-2 days','+15 hours'),datetime('now','localtime','start of day','+5 days','+12 hours'),datetime('now','localtime','start of day','+5 days','+12 hours'),'EN',''),
('2301','52301','John Smith','G21850','Suite','2',datetime('now','localtime','start of day','-3 days','+15 hours'),datetime('now','localtime','start of day','+1 days','+12 hours'),datetime('now','localtime','start of day','+1 days','+12 hours'),'EN','V1'),
('2302','52302','Mei Chen','G21887','Suite','2',datetime('now','localtime','start of day','-4 days','+15 hours'),datetime('now','localtime','start of day','+2 days','+12 hours'),datetime('now','localtime','start of day','+2 days','+12 hours'),'ZH','V1'),
('2303','52303','Hiroshi Tanaka','G21924','Suite','2',datetime('now','localtime','start of day','-1 days','+15 hours'),datetime('now','localtime','start of day','+3 days','+12 hours'),datetime('now','localtime','start of day','+3 days','+12 hours'),'JA','V2'),
('2304','52304','Anna Müller','G21961','Suite','2',datetime('now','localtime','start of day','-2 days','+15 hours'),datetime('now','localtime','start of day','+4 days','+12 hours'),datetime('now','localtime','start of day','+4 days','+12 hours'),'DE','V1'),
('2305','52305','Ahmad Faizal','G21998','Suite','2',datetime('now','localtime','start of day','-3 days','+15 hours'),datetime('now','localtime','start of day','+5 days','+12 hours'),datetime('now','localtime','start of day','+5 days','+12 hours'),'MS','V1'),
('2306','52306','','','Suite','2',NULL,NULL,NULL,'',''),
('2307','52307','Li Wei','G22072','Suite','2',datetime('now','localtime','start of day','-1 days','+15 hours'),datetime('now','localtime','start of day','+2 days','+12 hours'),datetime('now','localtime','start of day','+2 days','+12 hours'),'ZH','V1'),
('2308','52308','Priya Sharma','G22109','Suite','2',datetime('now','localtime','start of day','-2 days','+15 hours'),datetime('now','localtime','start of day','+3 days','+12 hours'),datetime('now','localtime','start of day','+3 days','+12 hours'),'EN','V1'),
('2309','52309','Carlos Garcia','G22146','Suite','2',datetime('now','localtime','start of day','-3 days','+15 hours'),datetime('now','localtime','start of day','+4 days','+12 hours'),datetime('now','localtime','start of day','+4 days','+12 hours'),'ES','V2'),
('2310','52310','Emma Brown','G22183','Suite','2',datetime('now','localtime','start of day','-4 days','+15 hours'),datetime('now','localtime','start of day','+5 days','+12 hours'),datetime('now','localtime','start of day','+5 days','+12 hours'),'EN','V1');

-- ---- common areas: locations, and their rows in Room ---------------------------------------
INSERT INTO tbLocation (LocationID, Floor, Location, sProperty) VALUES
('1L01', 'G', 'Main Lobby',          'Harbour Tower'),
('1L02', 'G', 'Concierge Desk',      'Harbour Tower'),
('1L03', '1', 'Harbour Cafe',        'Harbour Tower'),
('1L04', '1', 'Business Centre',     'Harbour Tower'),
('1L05', '2', 'Grand Ballroom',      'Harbour Tower'),
('1L06', 'R', 'Pool Deck',           'Harbour Tower'),
('2L01', 'G', 'Garden Lobby',        'Garden Wing'),
('2L02', 'G', 'Spa Reception',       'Garden Wing'),
('2L03', '1', 'Fitness Centre',      'Garden Wing'),
('2L04', '2', 'Orchid Meeting Room', 'Garden Wing');

INSERT INTO Room (RoomNo, ExtNo, GuestName, CustomerID, GroupID, BlockNo, CheckInDate,
                  CheckOutDate, CheckOutTime, Language, VIP)
SELECT LocationID, '6' || LocationID, Location, '', 'CommonArea', substr(LocationID, 1, 1),
       NULL, NULL, NULL, '', ''
FROM tbLocation;

-- ---- job types and job codes ---------------------------------------------------------------
INSERT INTO tbJobDetail (sJobType, Description) VALUES
('001', 'Housekeeping'), ('002', 'Engineering'), ('003', 'Food & Beverage'),
('004', 'Laundry'), ('005', 'Concierge'), ('006', 'IT & Telephone'),
('007', 'Front Office'), ('008', 'Security'), ('009', 'Minibar');

INSERT INTO tbJobInput (ID, sJobGroup, JobDetail, sJobCode) VALUES
(1001, '001', 'Extra Towels',           '1001'),
(1002, '001', 'Extra Pillows',          '1002'),
(1003, '001', 'Toiletries Refill',      '1003'),
(1004, '001', 'Room Cleaning',          '1004'),
(1005, '001', 'Turndown Service',       '1005'),
(1006, '001', 'Extra Blanket',          '1006'),
(1007, '001', 'Iron & Ironing Board',   '1007'),
(1008, '001', 'Hair Dryer',             '1008'),
(1009, '001', 'Baby Cot',               '1009'),
(2001, '002', 'Air-Con Not Cold',       '2001'),
(2002, '002', 'Light Bulb Fused',       '2002'),
(2003, '002', 'Leaking Tap',            '2003'),
(2004, '002', 'TV Not Working',         '2004'),
(2005, '002', 'Door Lock Problem',      '2005'),
(2006, '002', 'Blocked Toilet',         '2006'),
(3001, '003', 'In-Room Dining Order',   '3001'),
(3002, '003', 'Clear Tray',             '3002'),
(3003, '003', 'Ice Bucket',             '3003'),
(3004, '003', 'Welcome Fruit Basket',   '3004'),
(4001, '004', 'Laundry Pick-Up',        '4001'),
(4002, '004', 'Pressing Service',       '4002'),
(4003, '004', 'Dry Cleaning',           '4003'),
(5001, '005', 'Taxi Booking',           '5001'),
(5002, '005', 'Luggage Pick-Up',        '5002'),
(5003, '005', 'Restaurant Reservation', '5003'),
(5004, '005', 'Wake-Up Call',           '5004'),
(6001, '006', 'Wi-Fi Problem',          '6001'),
(6002, '006', 'Telephone Fault',        '6002'),
(6003, '006', 'Adapter / Charger',      '6003'),
(7001, '007', 'Late Check-Out',         '7001'),
(7002, '007', 'Key Card Problem',       '7002'),
(7003, '007', 'Room Change',            '7003'),
(7004, '007', 'Bill Enquiry',           '7004'),
(8001, '008', 'Noise Complaint',        '8001'),
(8002, '008', 'Safe Box Opening',       '8002'),
(8003, '008', 'Suspicious Person',      '8003'),
(8004, '008', '**Medical Assistance',   '8004'),
(9001, '009', 'Minibar Refill',         '9001'),
(9002, '009', 'Minibar Check',          '9002');

-- Expiry minutes per job type and level (level 1 is the job's own Duration)...
INSERT INTO tbJobExpireAction (sJobType, nExpireLevel, nActionType, nRecipientType, nExpireTimer)
SELECT d.sJobType, l.lvl, 2, 1,
       CASE d.sJobType WHEN '001' THEN 20 WHEN '002' THEN 30 WHEN '003' THEN 30
                       WHEN '004' THEN 60 WHEN '005' THEN 15 WHEN '006' THEN 30
                       WHEN '007' THEN 15 WHEN '008' THEN 10 ELSE 20 END * l.lvl
FROM tbJobDetail d, (SELECT 1 AS lvl UNION ALL SELECT 2 UNION ALL SELECT 3) l;

-- ...and per job code where a code differs from its type.
INSERT INTO tbJobExpireByJob (sJobCode, nExpireLevel, nExpireTimer) VALUES
('1001', 1, 10), ('1001', 2, 20), ('1001', 3, 30),
('3001', 1, 45), ('3001', 2, 60), ('3001', 3, 90),
('8004', 1, 5),  ('8004', 2, 10), ('8004', 3, 15),
('5004', 1, 15), ('5004', 2, 25);

-- ---- paging directory: persons (pager 4 digits, paged as "60-" pager) and group pagers ----
INSERT INTO tbPagingGroup (sPagerNo, sCallingNo, sPagingName, sProperty, sDepartment, sStatus, sLastSeen) VALUES
('3101', '60-3101', 'Aisha Rahman',    'Harbour Tower', 'Housekeeping',    'Online',  datetime('now','localtime','-3 minutes')),
('3102', '60-3102', 'Ben Tan',         'Harbour Tower', 'Housekeeping',    'Offline', datetime('now','localtime','-6 minutes')),
('3103', '60-3103', 'Chloe Lim',       'Harbour Tower', 'Housekeeping',    'Online',  datetime('now','localtime','-9 minutes')),
('3104', '60-3104', 'Daniel Wong',     'Harbour Tower', 'Housekeeping',    'Offline', datetime('now','localtime','-4 days')),
('3105', '60-3105', 'Esther Ng',       'Harbour Tower', 'Housekeeping',    'Online',  datetime('now','localtime','-12 minutes')),
('3201', '60-3201', 'Farid Ismail',    'Garden Wing',   'Housekeeping',    'Online',  datetime('now','localtime','-15 minutes')),
('3202', '60-3202', 'Grace Lee',       'Garden Wing',   'Housekeeping',    'Offline', datetime('now','localtime','-18 minutes')),
('4101', '60-4101', 'Henry Chua',      'Harbour Tower', 'Engineering',     'Online',  datetime('now','localtime','-21 minutes')),
('4102', '60-4102', 'Irfan Yusof',     'Harbour Tower', 'Engineering',     'Online',  datetime('now','localtime','-24 minutes')),
('4201', '60-4201', 'Jason Koh',       'Garden Wing',   'Engineering',     'Offline', datetime('now','localtime','-27 minutes')),
('5101', '60-5101', 'Kavitha Nair',    'Harbour Tower', 'Food & Beverage', 'Online',  datetime('now','localtime','-30 minutes')),
('5102', '60-5102', 'Leon Goh',        'Harbour Tower', 'Food & Beverage', 'Offline', datetime('now','localtime','-33 minutes')),
('6101', '60-6101', 'Mei Ling Ong',    'Harbour Tower', 'Laundry',         'Online',  datetime('now','localtime','-36 minutes')),
('7101', '60-7101', 'Nadia Hassan',    'Harbour Tower', 'Concierge',       'Online',  datetime('now','localtime','-39 minutes')),
('8101', '60-8101', 'Omar Salleh',     'Harbour Tower', 'IT & Telephone',  'Online',  datetime('now','localtime','-42 minutes')),
('9101', '60-9101', 'Priya Menon',     'Harbour Tower', 'Front Office',    'Online',  datetime('now','localtime','-45 minutes')),
('9102', '60-9102', 'Quentin Lau',     'Garden Wing',   'Front Office',    'Online',  datetime('now','localtime','-48 minutes')),
('9501', '60-9501', 'Rashid Ali',      'Harbour Tower', 'Security',        'Online',  datetime('now','localtime','-51 minutes')),
('9502', '60-9502', 'Samuel Teo',      'Garden Wing',   'Security',        'Offline', datetime('now','localtime','-54 minutes')),
('9901', '60-9901', 'Tan Wei Ming',    'Harbour Tower', 'Duty Manager',    'Online',  datetime('now','localtime','-57 minutes')),
('HKGrp',  '60-HKGrp',  '[Group] Housekeeping HT', 'Harbour Tower', 'Housekeeping', '', ''),
('ENGGrp', '60-ENGGrp', '[Group] Engineering GW',  'Garden Wing',   'Engineering',  '', '');

-- Paging groups: names start with "_" and with their property's prefix (BlockNo.sGroupMobile).
INSERT INTO tbPagingGroupDetail (sGroupName, sCallingNo, sPagerNo)
SELECT '_HT Housekeeping', sCallingNo, sPagerNo FROM tbPagingGroup
WHERE sPagerNo IN ('3101', '3102', '3103', '3105');
INSERT INTO tbPagingGroupDetail (sGroupName, sCallingNo, sPagerNo)
SELECT '_GW Engineering', sCallingNo, sPagerNo FROM tbPagingGroup
WHERE sPagerNo IN ('4201', '4101', '4102');

-- Daniel Wong is on leave: his pager is diverted to Esther Ng.
INSERT INTO tbPagingGroupDivert (sPagerNo, sCallingNo, sDivertPagerNo, sDivertCallingNo, dtDateModified)
VALUES ('3104', '60-3104', '3105', '60-3105', datetime('now', 'localtime', '-1 days'));

INSERT INTO tbRunner (sRunnerID, sRunnerName)
SELECT sCallingNo, sPagingName FROM tbPagingGroup WHERE sPagerNo NOT LIKE '%Grp' ORDER BY sPagerNo;

-- ---- call paths: level 0 covers the whole day; levels 1 and 2 are the escalation steps ----
-- Shifts: night 000000-075959, day 080000-155959, evening 160000-235959.
INSERT INTO tbCallPath (sPath, nLevel, sPagerNo, dtStartTime, dtEndTime) VALUES
('HK-HT',  0, '3102', '000000', '075959'), ('HK-HT',  0, '3101', '080000', '155959'),
('HK-HT',  0, '3103', '160000', '235959'), ('HK-HT',  1, '3105', '000000', '235959'),
('HK-HT',  2, '9901', '000000', '235959'),
('HK-GW',  0, '3202', '000000', '075959'), ('HK-GW',  0, '3201', '080000', '155959'),
('HK-GW',  0, '3202', '160000', '235959'), ('HK-GW',  1, '3105', '000000', '235959'),
('HK-GW',  2, '9901', '000000', '235959'),
('HK-PA',  0, '3103', '000000', '235959'), ('HK-PA',  1, '3105', '000000', '235959'),
('HK-COT', 0, '3104', '000000', '235959'), ('HK-COT', 1, '3105', '000000', '235959'),
('ENG',    0, '4102', '000000', '075959'), ('ENG',    0, '4101', '080000', '155959'),
('ENG',    0, '4201', '160000', '235959'), ('ENG',    1, '4201', '000000', '235959'),
('ENG',    2, '9901', '000000', '235959'),
('FNB',    0, '5102', '000000', '075959'), ('FNB',    0, '5101', '080000', '155959'),
('FNB',    0, '5102', '160000', '235959'), ('FNB',    1, '9901', '000000', '235959'),
('LDY',    0, '6101', '000000', '235959'), ('LDY',    1, '3105', '000000', '235959'),
('CON',    0, '7101', '000000', '235959'), ('CON',    1, '9101', '000000', '235959'),
('IT',     0, '8101', '000000', '235959'), ('IT',     1, '9901', '000000', '235959'),
('FO',     0, '9102', '000000', '075959'), ('FO',     0, '9101', '080000', '155959'),
('FO',     0, '9102', '160000', '235959'), ('FO',     1, '9901', '000000', '235959'),
('SEC',    0, '9502', '000000', '075959'), ('SEC',    0, '9501', '080000', '155959'),
('SEC',    0, '9502', '160000', '235959'), ('SEC',    1, '9901', '000000', '235959'),
('MB',     0, '5102', '000000', '235959'), ('MB',     1, '5101', '000000', '235959'),
('BUTLER', 0, '7101', '000000', '235959'), ('BUTLER', 1, '9901', '000000', '235959');

-- Job codes with a path of their own (tried first, for either property).
INSERT INTO tbEscalationByJobcode (sJobCode, sPath, sSite) VALUES
('1009', 'HK-COT', 'Harbour Tower'), ('1009', 'HK-COT', 'Garden Wing'),
('8004', 'SEC',    'Harbour Tower'), ('8004', 'SEC',    'Garden Wing');

-- Guest rooms: one path per room and job type, plus the front desk's check-in/out pager (800).
INSERT INTO tbRoomEscalationDetail (sRoom, sJobType, nLevel, dtStartTime, dtEndTime, sPagerNo, sPath)
SELECT r.RoomNo, d.sJobType, 0, '000000', '235959', '',
       CASE d.sJobType WHEN '001' THEN CASE r.BlockNo WHEN '1' THEN 'HK-HT' ELSE 'HK-GW' END
                       WHEN '002' THEN 'ENG' WHEN '003' THEN 'FNB' WHEN '004' THEN 'LDY'
                       WHEN '005' THEN 'CON' WHEN '006' THEN 'IT'  WHEN '007' THEN 'FO'
                       WHEN '008' THEN 'SEC' ELSE 'MB' END
FROM Room r, tbJobDetail d
WHERE r.GroupID <> 'CommonArea'
ORDER BY r.RoomNo, d.sJobType;
INSERT INTO tbRoomEscalationDetail (sRoom, sJobType, nLevel, dtStartTime, dtEndTime, sPagerNo, sPath)
SELECT RoomNo, '800', 0, '000000', '235959', '9101', 'FO'
FROM Room WHERE GroupID <> 'CommonArea' ORDER BY RoomNo;
-- each row also names the day-shift runner of its path
UPDATE tbRoomEscalationDetail
SET sPagerNo = (SELECT c.sPagerNo FROM tbCallPath c
                WHERE c.sPath = tbRoomEscalationDetail.sPath AND c.nLevel = 0
                  AND '120000' BETWEEN c.dtStartTime AND c.dtEndTime)
WHERE sPagerNo = '';

-- Suites: in-room dining goes to the butler.
INSERT INTO tbRoomEscalationDetailByJob (sRoom, sJobCode, nLevel, dtStartTime, dtEndTime, sPagerNo, sPath)
SELECT RoomNo, '3001', 0, '000000', '235959', '7101', 'BUTLER'
FROM Room WHERE GroupID = 'Suite' ORDER BY RoomNo;

-- Common areas: by job type, floor and property...
INSERT INTO tbJobExpireLocation (sPath, sJobType, sFloor, sSite)
SELECT DISTINCT
       CASE d.sJobType WHEN '001' THEN 'HK-PA' WHEN '002' THEN 'ENG' WHEN '003' THEN 'FNB'
                       WHEN '004' THEN 'LDY'   WHEN '005' THEN 'CON' WHEN '006' THEN 'IT'
                       WHEN '007' THEN 'FO'    WHEN '008' THEN 'SEC' ELSE 'MB' END,
       d.sJobType, l.Floor, l.sProperty
FROM tbLocation l, tbJobDetail d
ORDER BY l.sProperty, l.Floor, d.sJobType;

-- ...and by floor and job code where a code needs someone else.
INSERT INTO tbJobExpireLocationByRoom (sPath, sFloor, sJobCode) VALUES
('SEC', 'R', '8003'),
('SEC', 'G', '8003'),
('ENG', '2', '2004'),
('FO',  'G', '7002');

-- ---- users, rights and the job types each user may raise --------------------------------
-- Passwords are compared by the server in its login statement (see db/README.md).
INSERT INTO tbSecurityUser (sUserID, sUserPassword, UserGroupId, sDept, sShowByType, sShowAddedBy,
    JobType1, JobType2, JobType3, JobType4, JobType5, JobType6, JobType7, JobType8, JobType9,
    nStatus0, nStatus1, nStatus2, nStatus3, nStatus4, nStatus5,
    RefreshTime, UseSystemDate, StartDate, EndDate) VALUES
('operator', 'oper1234', 1, 'Call Centre', '3', '3', 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 30, 1,
    datetime('now', 'localtime', 'start of day'), datetime('now', 'localtime', 'start of day')),
('admin', 'admin1234', 2, 'Duty Manager', '3', '3', 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, NULL, 0,
    datetime('now', 'localtime', 'start of day', '-30 days'),
    datetime('now', 'localtime', 'start of day', '+30 days'));

-- Group 1 (operators): print, new job, reply, schedule job, options, ad-hoc messages,
-- duty-manager log. Group 2 (administrators): everything.
INSERT INTO tbSecurityUserGroupFunction (UserGroupId, FunctionID) VALUES
(1, 4), (1, 10), (1, 11), (1, 12), (1, 20), (1, 21), (1, 23),
(2, 4), (2, 10), (2, 11), (2, 12), (2, 13), (2, 14), (2, 15), (2, 16), (2, 17), (2, 18),
(2, 19), (2, 20), (2, 21), (2, 22), (2, 23);

INSERT INTO tbSecurityFunctionGroup (sUserID, sJobType)
SELECT u.sUserID, d.sJobType FROM tbSecurityUser u, tbJobDetail d ORDER BY u.ID, d.sJobType;

-- ---- jobs: one or more in every status, numbered from 10001 --------------------------------
-- Today's jobs were added minutes or hours ago, but never before today began: shortly after
-- midnight they still belong to today, as the lists of today expect.
INSERT INTO tbJobMaster (nJobID, dtAddedDate, sAddedBy, nStatus, sRoomNo, sExtNo, sGuestCode,
    sJobType, sGuestName, nAssignType, sAssignToDept, sAssignToUser, sRemarks, sSettledBy,
    dtSettledDate, nIsNew, sNotifyUsers, nCount, nTurnAroundTime, sAddedUserDept, sJobCode,
    sCourtesy, Duration, dtNextExpire, sMobileNo, sOther, sQty, nPicture) VALUES
-- Opened, guest room
(10001, max(datetime('now','localtime','-5 minutes'), datetime('now','localtime','start of day')), 'operator', 1, '1101', '51101', 'G20000',
    '001', 'John Smith', 0, 'Aisha Rahman', '3101', 'John Smith-2xExtra Towels ', NULL,
    NULL, 1, '', 0, 0, 'Call Centre', '1001',
    0, 10, datetime('now','localtime','+5 minutes'), '60-3101', '', '2', 0),
-- Opened, common area (requester in the guest name, property in sNotifyUsers)
(10002, max(datetime('now','localtime','-8 minutes'), datetime('now','localtime','start of day')), 'operator', 1, '1L01', '1L01', 'CommonArea',
    '002', 'Concierge', 0, 'Henry Chua', '4101', 'Concierge-1xLight Bulb Fused near the lifts', NULL,
    NULL, 1, 'Harbour Tower', 0, 0, 'Call Centre', '2002',
    0, 30, datetime('now','localtime','+22 minutes'), '60-4101', 'near the lifts', '1', 0),
-- Pending
(10003, max(datetime('now','localtime','-45 minutes'), datetime('now','localtime','start of day')), 'operator', 2, '1203', '51203', 'G20444',
    '002', 'David Lee', 0, 'Irfan Yusof', '4102', 'David Lee-1xAir-Con Not Cold ', NULL,
    NULL, 0, '', 1, 0, 'Call Centre', '2001',
    0, 30, datetime('now','localtime','-15 minutes'), '60-4102', '', '1', 0),
-- Completed, with a courtesy call
(10004, max(datetime('now','localtime','-3 hours'), datetime('now','localtime','start of day')), 'operator', 0, '1105', '51105', 'G20148',
    '003', 'Ahmad Faizal', 0, 'Kavitha Nair', '5101', 'Ahmad Faizal-1xIce Bucket ', '60-5101',
    datetime('now','localtime','-160 minutes'), 0, '', 0, 0, 'Call Centre', '3003',
    1, 30, datetime('now','localtime','-150 minutes'), '60-5101', '', '1', 0),
-- Cancelled
(10005, max(datetime('now','localtime','-2 hours'), datetime('now','localtime','start of day')), 'admin', 3, '2204', '52204', 'G21591',
    '005', 'Benjamin Scott', 0, 'Nadia Hassan', '7101', 'Benjamin Scott-1xTaxi Booking to the airport', 'admin',
    datetime('now','localtime','-100 minutes'), 0, '', 0, 0, 'Duty Manager', '5001',
    0, 15, datetime('now','localtime','-105 minutes'), '60-7101', 'to the airport', '1', 0),
-- Extended by 30 minutes
(10006, max(datetime('now','localtime','-50 minutes'), datetime('now','localtime','start of day')), 'operator', 4, '1302', '51302', 'G20777',
    '004', 'James Taylor', 0, 'Mei Ling Ong', '6101', 'James Taylor-3xLaundry Pick-Up ', NULL,
    NULL, 0, '', 0, 30, 'Call Centre', '4001',
    0, 60, datetime('now','localtime','+40 minutes'), '60-6101', '', '3', 0),
-- Time-out (set by the server; escalated twice)
(10007, max(datetime('now','localtime','-70 minutes'), datetime('now','localtime','start of day')), 'operator', 7, '2205', '52205', 'G21628',
    '001', 'Lim Siew Ling', 0, 'Farid Ismail', '3201', 'Lim Siew Ling-1xRoom Cleaning ', NULL,
    NULL, 1, '', 2, 0, 'Call Centre', '1004',
    0, 20, datetime('now','localtime','-50 minutes'), '60-3201', '', '1', 0),
-- Opened, to be assigned, notifying the operator
(10008, max(datetime('now','localtime','-3 minutes'), datetime('now','localtime','start of day')), 'admin', 1, '1106', '51106', 'G20185',
    '009', 'Sarah Johnson', 1, 'TBA', 'TBA', 'Sarah Johnson-1xMinibar Refill ', NULL,
    NULL, 1, '^operator^', 0, 0, 'Duty Manager', '9001',
    0, 20, datetime('now','localtime','+17 minutes'), 'TBA', '', '1', 0),
-- Opened, a marked (urgent) item
(10009, max(datetime('now','localtime','-2 minutes'), datetime('now','localtime','start of day')), 'operator', 1, '1202', '51202', 'G20407',
    '008', 'Nur Aisyah', 0, 'Rashid Ali', '9501', '**Nur Aisyah-1xMedical Assistance guest feels dizzy', NULL,
    NULL, 1, '', 0, 0, 'Call Centre', '8004',
    0, 5, datetime('now','localtime','+3 minutes'), '60-9501', 'guest feels dizzy', '1', 0),
-- Completed yesterday
(10010, datetime('now','localtime','-1 days','-2 hours'), 'operator', 0, '2101', '52101', 'G21110',
    '001', 'Thomas Weber', 0, 'Farid Ismail', '3201', 'Thomas Weber-2xExtra Pillows ', '60-3201',
    datetime('now','localtime','-1 days','-100 minutes'), 0, '', 0, 0, 'Call Centre', '1002',
    0, 20, datetime('now','localtime','-1 days','-100 minutes'), '60-3201', '', '2', 0);

-- A wake-up call scheduled for tomorrow 06:30.
INSERT INTO tbJobMasterSchedule (nJobID, dtAddedDate, sAddedBy, nStatus, sRoomNo, sExtNo, sGuestCode,
    sJobType, sGuestName, nAssignType, sAssignToDept, sAssignToUser, sRemarks, nIsNew, sNotifyUsers,
    sAddedUserDept, sJobCode, sCourtesy, Duration, dtNextExpire, sMobileNo, sOther, sQty, nPicture) VALUES
(10011, datetime('now','localtime','start of day','+1 days','+6 hours','+30 minutes'), 'operator', 8,
    '1102', '51102', 'G20037', '005', 'Mei Chen', 0, 'Nadia Hassan', '7101',
    'Mei Chen-1xWake-Up Call ', 1, '', 'Call Centre', '5004', 0, 15,
    datetime('now','localtime','start of day','+1 days','+6 hours','+45 minutes'), '60-7101', '', '1', 0);

INSERT INTO tbJobMasterScheduleLog (nJobID, dtAddedDate, sAddedBy, sRoomNo, sGuestName,
    sAssignToUser, sRemarks, dtCreated, nAction)
SELECT nJobID, dtAddedDate, sAddedBy, sRoomNo, sGuestName, sAssignToUser,
       '1xWake-Up Call ', datetime('now','localtime','-20 minutes'), 0
FROM tbJobMasterSchedule;

INSERT INTO tbJobSent (nJobID, sJobcode, nQty)
SELECT nJobID, sJobCode, CAST(sQty AS INTEGER) FROM tbJobMaster ORDER BY nJobID;
INSERT INTO tbJobSent (nJobID, sJobcode, nQty)
SELECT nJobID, sJobCode, CAST(sQty AS INTEGER) FROM tbJobMasterSchedule;

UPDATE CounterJob SET CounterNo = 10011;

-- ---- follow-ups, reminders, courtesy -------------------------------------------------------
INSERT INTO tbJobFollowUp (nJobID, sAddedBy, dtAddedDate, nStatus, sRemarks, nIsNew) VALUES
(10003, 'operator', datetime('now','localtime','-30 minutes'), 2,
    'Pending ** operator ** Technician waiting for a spare part', 0),
(10004, 'operator', datetime('now','localtime','-160 minutes'), 0,
    'Completed ** operator ** Ice bucket delivered', 0),
(10005, 'admin', datetime('now','localtime','-100 minutes'), 3,
    'Cancelled ** admin ** Guest changed plans', 0),
(10006, 'operator', datetime('now','localtime','-20 minutes'), 4,
    'Extended ** operator ** 0 day 0 hour 30 min Guest asked to come after lunch', 0),
(10010, 'operator', datetime('now','localtime','-1 days','-100 minutes'), 0,
    'Completed ** operator ** Done', 0);

INSERT INTO tbJobReminder (nJobID, sAddedBy, dtAddedDate, nStatus, sRemarks, nIsNew, sPagingName) VALUES
(10003, '[System]', datetime('now','localtime','-15 minutes'), 1,
    'Job not completed in 30 min - escalated to level 1', 0, '4201'),
(10007, '[System]', datetime('now','localtime','-50 minutes'), 1,
    'Job not completed in 20 min - escalated to level 1', 0, '3105'),
(10007, '[System]', datetime('now','localtime','-30 minutes'), 2,
    'Job not completed in 40 min - escalated to level 2', 1, '9901');

INSERT INTO tbCourtesy (JobID, cDate, cTime, Status, Agent, Remarks) VALUES
(10004, date('now','localtime'), time('now','localtime','-2 hours'), 1, 'operator',
    'Guest satisfied with the service');

-- ---- ad-hoc messaging: speed dials and one message sent --------------------------------------
INSERT INTO tbEmergency (code, sMessage, sProperty, sPageGroup) VALUES
('101', 'Fire alarm activated - please proceed to your assembly point', '*', '_HT Housekeeping'),
('101', 'Fire alarm activated - please proceed to your assembly point', '*', '_GW Engineering'),
('102', 'VIP arrival at the main lobby in 10 minutes', 'Harbour Tower', '_HT Housekeeping');

INSERT INTO tbGroupPaging (AdhocID, dtAddedDate, sAddedBy, sPagingGroupNo, sJobType, sRemarks, nPicture)
SELECT 1, datetime('now','localtime','-4 hours'), 'admin', sCallingNo, '888',
       '_HT Housekeeping Briefing at 14:00 in the Grand Ballroom', 0
FROM tbPagingGroupDetail WHERE sGroupName = '_HT Housekeeping';
UPDATE CounterMessage SET Count = 1 WHERE CounterType = 'Adhoc';

-- ---- duty-manager log ------------------------------------------------------------------------
INSERT INTO tbDMCode (ServiceCode, Dept, Items) VALUES
('Complaint',  'Housekeeping',    'Room cleanliness'),
('Complaint',  'Engineering',     'Noise from air-conditioning'),
('Complaint',  'Food & Beverage', 'Late delivery'),
('Compliment', 'Front Office',    'Friendly staff'),
('Incident',   'Security',        'Lost key card'),
('Incident',   'Security',        'Guest injury');

INSERT INTO tbDMLog (Property, CreatedDate, CreatedBy, Room, GuestName, sCheckIn, sLanguage, sLocation,
    ArrivalDate, DepartureDate, sStatus, CaseGroup, CaseDept, IncidentDate, sAttachment,
    IncidentDetail, IncidentFinding, ClosedDate, ClosedBy, CancelledDate, CancelledBy, bRoom) VALUES
('1 - Harbour Tower', datetime('now','localtime','-6 hours'), 'admin', '1203', 'David Lee',
    'Checked in 2 days ago', 'EN', 'Harbour Tower',
    date('now','localtime','-2 days'), date('now','localtime','+3 days'), 'Opened',
    'Complaint', 'Engineering - Noise from air-conditioning', datetime('now','localtime','-7 hours'), '0',
    'Guest reports a rattling noise from the air-conditioning at night.', '', NULL, NULL, NULL, NULL, 1),
('2 - Garden Wing', datetime('now','localtime','-1 days'), 'admin', '2L02', 'Spa Manager',
    '', '', 'Security', NULL, NULL, 'Completed',
    'Incident', 'Security - Lost key card', datetime('now','localtime','-1 days','-1 hours'), '0',
    'A key card was found at the spa reception.', 'Card deactivated and destroyed.',
    datetime('now','localtime','-20 hours'), 'admin', NULL, NULL, 0),
('1 - Harbour Tower', datetime('now','localtime','-2 days'), 'operator', '1105', 'Ahmad Faizal',
    'Honeymoon package', 'MS', 'Harbour Tower',
    date('now','localtime','-3 days'), date('now','localtime','+1 days'), 'Pending',
    'Compliment', 'Front Office - Friendly staff', datetime('now','localtime','-2 days'), '0',
    'Guest thanked the front office team for the room decoration.', '', NULL, NULL, NULL, NULL, 1);

-- ---- housekeeping catalogues and roster staff, one recurring schedule ----------------------
INSERT INTO tbLinenItem (itemDesc) VALUES ('Bath Towel'), ('Hand Towel'), ('Bed Sheet'), ('Pillow Case');
INSERT INTO tbMaterialItem (itemDesc) VALUES ('Shampoo'), ('Soap'), ('Toothbrush Kit'), ('Coffee Sachet');

INSERT INTO tbDutyRosterRA (Property, RA, bSupervisor) VALUES
('Harbour Tower', '3101', 0), ('Harbour Tower', '3102', 0), ('Harbour Tower', '3103', 0),
('Harbour Tower', '3105', 1), ('Garden Wing', '3201', 0), ('Garden Wing', '3202', 0);

INSERT INTO tbAssignRA (Property, Floor, RAName, sPagerNo, Remarks) VALUES
('Harbour Tower', '1', 'Aisha Rahman', '3101', ''),
('Harbour Tower', '2', 'Chloe Lim',    '3103', ''),
('Garden Wing',   '1', 'Farid Ismail', '3201', '');

INSERT INTO tbPM (Category, JobCode, LocationType, Location, status, CreateDate, IntervalType,
    Interval, CommenceDate, NextRun, LastRun, Expire) VALUES
('Preventive Maintenance', '2001', 0, '1201', 1, datetime('now','localtime','-10 days'), 1,
    'Monthly', datetime('now','localtime','start of month'),
    datetime('now','localtime','start of month','+1 months'), NULL,
    datetime('now','localtime','start of month','+1 years'));

COMMIT;
