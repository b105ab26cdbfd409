-- Extra rows of the routing and catalogue editors: loaded after db/demo-data.sql.
-- The escalation levels 4 to 6 of two job codes, so the catalogue editor shows every level
-- box filled for them (job entry reads level 1 only).
BEGIN TRANSACTION;

INSERT INTO tbJobExpireByJob (sJobCode, nExpireLevel, nExpireTimer) VALUES
('1001', 4, 40), ('1001', 5, 50), ('1001', 6, 60),
('8004', 4, 20), ('8004', 5, 25), ('8004', 6, 30);

COMMIT;
