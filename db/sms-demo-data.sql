-- The demo SMS gateway: messages the gateway could not send, waiting in its failure log for
-- the operator to resend or delete them (the main window's failed-SMS list).
BEGIN TRANSACTION;

INSERT INTO GNS_MessageTxFailLog (msg_id, msg_date, msg_receiver, msg_text, msg_status, msg_processing) VALUES
(501, datetime('now','localtime','-40 minutes'), '+60123456701',
    'Job 10003: Air-Con Not Cold, room 1203 - please attend', 9, 0),
(502, datetime('now','localtime','-25 minutes'), '+60123456702',
    'Job 10006: Laundry Pick-Up, room 1302, guest asked to come after lunch', 9, 0),
(503, datetime('now','localtime','-5 minutes'), '+60123456703',
    'Job 10009: Medical Assistance, room 1202 - guest''s nurse on the way', 9, 0);

COMMIT;
