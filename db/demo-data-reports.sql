-- Rows for the reports and print-outs: a month of past jobs (May 2025) in every status with their
-- follow-ups, reminders and courtesy calls, ad-hoc messages, the scheduled-job log, PMS events,
-- linen and material postings, room assignments and duty rosters, a duty-manager case and
-- lost-and-found items. Fixed dates in the past keep them out of the lists of today; job
-- numbers 9001-9040 stay below the demo's job counter; the explicit ids (901 ...) keep clear of
-- the rows other areas add.
BEGIN TRANSACTION;

INSERT INTO tbJobMaster (nJobID, dtAddedDate, sAddedBy, nStatus, sRoomNo, sExtNo, sGuestCode,
    sJobType, sGuestName, nAssignType, sAssignToDept, sAssignToUser, sRemarks, sSettledBy,
    dtSettledDate, nIsNew, sNotifyUsers, nCount, nTurnAroundTime, sAddedUserDept, sJobCode,
    sCourtesy, Duration, dtNextExpire, sMobileNo, sOther, sQty, nPicture) VALUES
(9001, '2025-05-01 07:00:00', 'admin', 0, '1101', '51101', 'G3000', '001', 'Harriet Vance', 0, 'Aisha Rahman', '3101', 'Harriet Vance-1xExtra Towels ', '60-3101', datetime('2025-05-01 07:00:00','+12 minutes'), 0, '', 0, 0, 'Duty Manager', '1001', 1, 20, datetime('2025-05-01 07:00:00','+20 minutes'), '60-3101', '', '1', 0),
(9002, '2025-05-04 12:17:00', 'operator', 0, '2102', '52102', 'G3001', '002', 'Marcus Bell', 0, 'Henry Chua', '4101', 'Marcus Bell-2xLight Bulb Fused ', '60-4101', datetime('2025-05-04 12:17:00','+55 minutes'), 0, '', 0, 0, 'Call Centre', '2002', 0, 30, datetime('2025-05-04 12:17:00','+30 minutes'), '60-4101', '', '2', 0),
(9003, '2025-05-07 17:34:00', 'operator', 0, '1203', '51203', 'G3002', '003', 'Sofia Marquez', 0, 'Kavitha Nair', '5101', 'Sofia Marquez-3xIn-Room Dining ', '60-5101', datetime('2025-05-07 17:34:00','+12 minutes'), 0, '', 0, 0, 'Call Centre', '3001', 0, 20, datetime('2025-05-07 17:34:00','+20 minutes'), '60-5101', '', '3', 0),
(9004, '2025-05-10 07:51:00', 'admin', 1, '2204', '52204', 'G3003', '004', 'Kenji Watanabe', 0, 'Mei Ling Ong', '6101', 'Kenji Watanabe-1xLaundry Pick-Up ', NULL, NULL, 0, '', 0, 0, 'Duty Manager', '4001', 0, 20, datetime('2025-05-10 07:51:00','+20 minutes'), '60-6101', '', '1', 0),
(9005, '2025-05-13 12:08:00', 'operator', 2, '1305', '51305', 'G3004', '005', 'Amelia Hart', 0, 'Nadia Hassan', '7101', 'Amelia Hart-2xTaxi Booking ', NULL, NULL, 0, '', 0, 0, 'Call Centre', '5001', 0, 20, datetime('2025-05-13 12:08:00','+20 minutes'), '60-7101', '', '2', 0),
(9006, '2025-05-16 17:25:00', 'operator', 3, '2306', '52306', 'G3005', '009', 'Lucas Fischer', 0, 'Chloe Lim', '3103', 'Lucas Fischer-3xMinibar Refill ', 'admin', datetime('2025-05-16 17:25:00','+12 minutes'), 0, '', 0, 0, 'Call Centre', '9001', 0, 20, datetime('2025-05-16 17:25:00','+20 minutes'), '60-3103', '', '3', 0),
(9007, '2025-05-19 07:42:00', 'admin', 4, '1107', '51107', 'G3006', '001', 'Priya Raman', 0, 'Aisha Rahman', '3101', 'Priya Raman-1xExtra Towels ', NULL, NULL, 0, '', 0, 0, 'Duty Manager', '1001', 0, 20, datetime('2025-05-19 07:42:00','+20 minutes'), '60-3101', '', '1', 0),
(9008, '2025-05-22 12:59:00', 'operator', 7, '2108', '52108', 'G3007', '002', 'Oliver Grant', 0, 'Henry Chua', '4101', 'Oliver Grant-2xLight Bulb Fused ', NULL, NULL, 0, '', 2, 0, 'Call Centre', '2002', 0, 30, datetime('2025-05-22 12:59:00','+30 minutes'), '60-4101', '', '2', 0),
(9009, '2025-05-25 17:16:00', 'operator', 0, '1209', '51209', 'G3008', '003', 'Chen Jia Hui', 0, 'Kavitha Nair', '5101', 'Chen Jia Hui-3xIn-Room Dining ', '60-5101', datetime('2025-05-25 17:16:00','+12 minutes'), 0, '', 0, 0, 'Call Centre', '3001', 1, 20, datetime('2025-05-25 17:16:00','+20 minutes'), '60-5101', '', '3', 0),
(9010, '2025-05-28 07:33:00', 'admin', 0, '2210', '52210', 'G3009', '004', 'Isabel Duarte', 0, 'Mei Ling Ong', '6101', 'Isabel Duarte-1xLaundry Pick-Up ', '60-6101', datetime('2025-05-28 07:33:00','+40 minutes'), 0, '', 0, 30, 'Duty Manager', '4001', 0, 20, datetime('2025-05-28 07:33:00','+20 minutes'), '60-6101', '', '1', 0),
(9011, '2025-05-03 12:50:00', 'operator', 0, '1301', '51301', 'G3010', '005', 'Noah Brooks', 0, 'Nadia Hassan', '7101', 'Noah Brooks-2xTaxi Booking ', '60-7101', datetime('2025-05-03 12:50:00','+12 minutes'), 0, '', 0, 0, 'Call Centre', '5001', 1, 20, datetime('2025-05-03 12:50:00','+20 minutes'), '60-7101', '', '2', 0),
(9012, '2025-05-06 17:07:00', 'operator', 0, '2302', '52302', 'G3011', '009', 'Fatimah Zahra', 0, 'Chloe Lim', '3103', 'Fatimah Zahra-3xMinibar Refill ', '60-3103', datetime('2025-05-06 17:07:00','+12 minutes'), 0, '', 0, 0, 'Call Centre', '9001', 0, 20, datetime('2025-05-06 17:07:00','+20 minutes'), '60-3103', '', '3', 0),
(9013, '2025-05-09 07:24:00', 'admin', 0, '1103', '51103', 'G3012', '001', 'Ethan Clarke', 0, 'Aisha Rahman', '3101', 'Ethan Clarke-1xExtra Towels ', '60-3101', datetime('2025-05-09 07:24:00','+12 minutes'), 0, '', 0, 0, 'Duty Manager', '1001', 0, 20, datetime('2025-05-09 07:24:00','+20 minutes'), '60-3101', '', '1', 0),
(9014, '2025-05-12 12:41:00', 'operator', 1, '2104', '52104', 'G3013', '002', 'Yuki Sato', 0, 'Henry Chua', '4101', 'Yuki Sato-2xLight Bulb Fused ', NULL, NULL, 0, '', 0, 0, 'Call Centre', '2002', 0, 30, datetime('2025-05-12 12:41:00','+30 minutes'), '60-4101', '', '2', 0),
(9015, '2025-05-15 17:58:00', 'operator', 2, '1205', '51205', 'G3014', '003', 'Leila Haddad', 0, 'Kavitha Nair', '5101', 'Leila Haddad-3xIn-Room Dining ', NULL, NULL, 0, '', 0, 0, 'Call Centre', '3001', 0, 20, datetime('2025-05-15 17:58:00','+20 minutes'), '60-5101', '', '3', 0),
(9016, '2025-05-18 07:15:00', 'admin', 3, '2206', '52206', 'G3015', '004', 'Samuel Okafor', 0, 'Mei Ling Ong', '6101', 'Samuel Okafor-1xLaundry Pick-Up ', 'admin', datetime('2025-05-18 07:15:00','+12 minutes'), 0, '', 0, 0, 'Duty Manager', '4001', 0, 20, datetime('2025-05-18 07:15:00','+20 minutes'), '60-6101', '', '1', 0),
(9017, '2025-05-21 12:32:00', 'operator', 4, '1307', '51307', 'G3016', '005', 'Grace O''Brien', 0, 'Nadia Hassan', '7101', 'Grace O''Brien-2xTaxi Booking ', NULL, NULL, 0, '', 0, 0, 'Call Centre', '5001', 0, 20, datetime('2025-05-21 12:32:00','+20 minutes'), '60-7101', '', '2', 0),
(9018, '2025-05-24 17:49:00', 'operator', 7, '2308', '52308', 'G3017', '009', 'Mateo Rossi', 0, 'Chloe Lim', '3103', 'Mateo Rossi-3xMinibar Refill ', NULL, NULL, 0, '', 2, 0, 'Call Centre', '9001', 0, 20, datetime('2025-05-24 17:49:00','+20 minutes'), '60-3103', '', '3', 0),
(9019, '2025-05-27 07:06:00', 'admin', 0, '1109', '51109', 'G3018', '001', 'Hannah Weiss', 0, 'Aisha Rahman', '3101', 'Hannah Weiss-1xExtra Towels ', '60-3101', datetime('2025-05-27 07:06:00','+12 minutes'), 0, '', 0, 0, 'Duty Manager', '1001', 0, 20, datetime('2025-05-27 07:06:00','+20 minutes'), '60-3101', '', '1', 0),
(9020, '2025-05-02 12:23:00', 'operator', 0, '2110', '52110', 'G3019', '002', 'Arjun Mehta', 0, 'Henry Chua', '4101', 'Arjun Mehta-2xLight Bulb Fused ', '60-4101', datetime('2025-05-02 12:23:00','+50 minutes'), 0, '', 0, 30, 'Call Centre', '2002', 0, 30, datetime('2025-05-02 12:23:00','+30 minutes'), '60-4101', '', '2', 0),
(9021, '2025-05-05 17:40:00', 'operator', 0, '1201', '51201', 'G3020', '003', 'Clara Jensen', 0, 'Kavitha Nair', '5101', 'Clara Jensen-3xIn-Room Dining ', '60-5101', datetime('2025-05-05 17:40:00','+12 minutes'), 0, '', 0, 0, 'Call Centre', '3001', 0, 20, datetime('2025-05-05 17:40:00','+20 minutes'), '60-5101', '', '3', 0),
(9022, '2025-05-08 07:57:00', 'admin', 0, '2202', '52202', 'G3021', '004', 'Daniel Kim', 0, 'Mei Ling Ong', '6101', 'Daniel Kim-1xLaundry Pick-Up ', '60-6101', datetime('2025-05-08 07:57:00','+45 minutes'), 0, '', 0, 0, 'Duty Manager', '4001', 0, 20, datetime('2025-05-08 07:57:00','+20 minutes'), '60-6101', '', '1', 0),
(9023, '2025-05-11 12:14:00', 'operator', 0, '1303', '51303', 'G3022', '005', 'Elena Petrova', 0, 'Nadia Hassan', '7101', 'Elena Petrova-2xTaxi Booking ', '60-7101', datetime('2025-05-11 12:14:00','+12 minutes'), 0, '', 0, 0, 'Call Centre', '5001', 0, 20, datetime('2025-05-11 12:14:00','+20 minutes'), '60-7101', '', '2', 0),
(9024, '2025-05-14 17:31:00', 'operator', 1, '2304', '52304', 'G3023', '009', 'Tomas Novak', 0, 'Chloe Lim', '3103', 'Tomas Novak-3xMinibar Refill ', NULL, NULL, 0, '', 0, 0, 'Call Centre', '9001', 0, 20, datetime('2025-05-14 17:31:00','+20 minutes'), '60-3103', '', '3', 0),
(9025, '2025-05-17 07:48:00', 'admin', 2, '1105', '51105', 'G3024', '001', 'Zara Ahmed', 0, 'Aisha Rahman', '3101', 'Zara Ahmed-1xExtra Towels ', NULL, NULL, 0, '', 0, 0, 'Duty Manager', '1001', 0, 20, datetime('2025-05-17 07:48:00','+20 minutes'), '60-3101', '', '1', 0),
(9026, '2025-05-20 12:05:00', 'operator', 3, '2106', '52106', 'G3025', '002', 'Liam Walsh', 0, 'Henry Chua', '4101', 'Liam Walsh-2xLight Bulb Fused ', 'admin', datetime('2025-05-20 12:05:00','+12 minutes'), 0, '', 0, 0, 'Call Centre', '2002', 0, 30, datetime('2025-05-20 12:05:00','+30 minutes'), '60-4101', '', '2', 0),
(9027, '2025-05-23 17:22:00', 'operator', 4, '1207', '51207', 'G3026', '003', 'Mia Schmidt', 0, 'Kavitha Nair', '5101', 'Mia Schmidt-3xIn-Room Dining ', NULL, NULL, 0, '', 0, 0, 'Call Centre', '3001', 0, 20, datetime('2025-05-23 17:22:00','+20 minutes'), '60-5101', '', '3', 0),
(9028, '2025-05-26 07:39:00', 'admin', 7, '2208', '52208', 'G3027', '004', 'Ravi Kumar', 0, 'Mei Ling Ong', '6101', 'Ravi Kumar-1xLaundry Pick-Up ', NULL, NULL, 0, '', 2, 0, 'Duty Manager', '4001', 0, 20, datetime('2025-05-26 07:39:00','+20 minutes'), '60-6101', '', '1', 0),
(9029, '2025-05-01 12:56:00', 'operator', 0, '1309', '51309', 'G3028', '005', 'Sara Lind', 0, 'Nadia Hassan', '7101', 'Sara Lind-2xTaxi Booking ', '60-7101', datetime('2025-05-01 12:56:00','+12 minutes'), 0, '', 0, 0, 'Call Centre', '5001', 0, 20, datetime('2025-05-01 12:56:00','+20 minutes'), '60-7101', '', '2', 0),
(9030, '2025-05-04 17:13:00', 'operator', 0, '2310', '52310', 'G3029', '009', 'Jonas Berg', 0, 'Chloe Lim', '3103', 'Jonas Berg-3xMinibar Refill ', '60-3103', datetime('2025-05-04 17:13:00','+40 minutes'), 0, '', 0, 30, 'Call Centre', '9001', 0, 20, datetime('2025-05-04 17:13:00','+20 minutes'), '60-3103', '', '3', 0),
(9031, '2025-05-07 07:30:00', 'admin', 0, '1101', '51101', 'G3030', '001', 'Ava Thompson', 0, 'Aisha Rahman', '3101', 'Ava Thompson-1xExtra Towels ', '60-3101', datetime('2025-05-07 07:30:00','+12 minutes'), 0, '', 0, 0, 'Duty Manager', '1001', 0, 20, datetime('2025-05-07 07:30:00','+20 minutes'), '60-3101', '', '1', 0),
(9032, '2025-05-10 12:47:00', 'operator', 0, '2102', '52102', 'G3031', '002', 'Omar Farouk', 0, 'Henry Chua', '4101', 'Omar Farouk-2xLight Bulb Fused ', '60-4101', datetime('2025-05-10 12:47:00','+22 minutes'), 0, '', 0, 0, 'Call Centre', '2002', 0, 30, datetime('2025-05-10 12:47:00','+30 minutes'), '60-4101', '', '2', 0),
(9033, '2025-05-13 17:04:00', 'operator', 0, '1203', '51203', 'G3032', '003', 'Nina Kowalski', 0, 'Kavitha Nair', '5101', 'Nina Kowalski-3xIn-Room Dining ', '60-5101', datetime('2025-05-13 17:04:00','+12 minutes'), 0, '', 0, 0, 'Call Centre', '3001', 0, 20, datetime('2025-05-13 17:04:00','+20 minutes'), '60-5101', '', '3', 0),
(9034, '2025-05-16 07:21:00', 'admin', 1, '2204', '52204', 'G3033', '004', 'Pedro Alves', 0, 'Mei Ling Ong', '6101', 'Pedro Alves-1xLaundry Pick-Up ', NULL, NULL, 0, '', 0, 0, 'Duty Manager', '4001', 0, 20, datetime('2025-05-16 07:21:00','+20 minutes'), '60-6101', '', '1', 0),
(9035, '2025-05-19 12:38:00', 'operator', 2, '1305', '51305', 'G3034', '005', 'Lucy Chen', 0, 'Nadia Hassan', '7101', 'Lucy Chen-2xTaxi Booking ', NULL, NULL, 0, '', 0, 0, 'Call Centre', '5001', 0, 20, datetime('2025-05-19 12:38:00','+20 minutes'), '60-7101', '', '2', 0),
(9036, '2025-05-22 17:55:00', 'operator', 3, '2306', '52306', 'G3035', '009', 'Victor Hugo Lima', 0, 'Chloe Lim', '3103', 'Victor Hugo Lima-3xMinibar Refill ', 'admin', datetime('2025-05-22 17:55:00','+12 minutes'), 0, '', 0, 0, 'Call Centre', '9001', 0, 20, datetime('2025-05-22 17:55:00','+20 minutes'), '60-3103', '', '3', 0),
(9037, '2025-05-25 07:12:00', 'admin', 4, '1107', '51107', 'G3036', '001', 'Ines Moreau', 0, 'Aisha Rahman', '3101', 'Ines Moreau-1xExtra Towels ', NULL, NULL, 0, '', 0, 0, 'Duty Manager', '1001', 0, 20, datetime('2025-05-25 07:12:00','+20 minutes'), '60-3101', '', '1', 0),
(9038, '2025-05-28 12:29:00', 'operator', 7, '2108', '52108', 'G3037', '002', 'Felix Braun', 0, 'Henry Chua', '4101', 'Felix Braun-2xLight Bulb Fused ', NULL, NULL, 0, '', 2, 0, 'Call Centre', '2002', 0, 30, datetime('2025-05-28 12:29:00','+30 minutes'), '60-4101', '', '2', 0),
(9039, '2025-05-03 17:46:00', 'operator', 0, '1209', '51209', 'G3038', '003', 'Maya Cohen', 0, 'Kavitha Nair', '5101', 'Maya Cohen-3xIn-Room Dining ', '60-5101', datetime('2025-05-03 17:46:00','+12 minutes'), 0, '', 0, 0, 'Call Centre', '3001', 0, 20, datetime('2025-05-03 17:46:00','+20 minutes'), '60-5101', '', '3', 0),
(9040, '2025-05-06 07:03:00', 'admin', 0, '2210', '52210', 'G3039', '004', 'Ibrahim Musa', 0, 'Mei Ling Ong', '6101', 'Ibrahim Musa-1xLaundry Pick-Up ', '60-6101', datetime('2025-05-06 07:03:00','+40 minutes'), 0, '', 0, 30, 'Duty Manager', '4001', 0, 20, datetime('2025-05-06 07:03:00','+20 minutes'), '60-6101', '', '1', 0);

INSERT INTO tbJobFollowUp (nJobID, sAddedBy, dtAddedDate, nStatus, sRemarks, nIsNew) VALUES
(9001, 'admin', datetime('2025-05-01 07:00:00','+10 minutes'), 0, 'Completed ** admin ** Done', 0),
(9002, 'operator', datetime('2025-05-04 12:17:00','+10 minutes'), 0, 'Completed ** operator ** Done', 0),
(9003, 'operator', datetime('2025-05-07 17:34:00','+10 minutes'), 0, 'Completed ** operator ** Done', 0),
(9005, 'operator', datetime('2025-05-13 12:08:00','+10 minutes'), 2, 'Pending ** operator ** Waiting for the guest', 0),
(9006, 'operator', datetime('2025-05-16 17:25:00','+10 minutes'), 3, 'Cancelled ** admin ** Guest changed plans', 0),
(9007, 'admin', datetime('2025-05-19 07:42:00','+10 minutes'), 4, 'Extended ** operator ** 0 day 0 hour 30 min Later please', 0),
(9008, 'operator', datetime('2025-05-22 12:59:00','+10 minutes'), 7, 'Timed out ** [System] ** no answer from the runner', 0),
(9009, 'operator', datetime('2025-05-25 17:16:00','+10 minutes'), 0, 'Completed ** operator ** Done', 0),
(9010, 'admin', datetime('2025-05-28 07:33:00','+10 minutes'), 0, 'Completed ** admin ** Done', 0),
(9011, 'operator', datetime('2025-05-03 12:50:00','+10 minutes'), 0, 'Completed ** operator ** Done', 0),
(9012, 'operator', datetime('2025-05-06 17:07:00','+10 minutes'), 0, 'Completed ** operator ** Done', 0),
(9013, 'admin', datetime('2025-05-09 07:24:00','+10 minutes'), 0, 'Completed ** admin ** Done', 0),
(9015, 'operator', datetime('2025-05-15 17:58:00','+10 minutes'), 2, 'Pending ** operator ** Waiting for the guest', 0),
(9016, 'admin', datetime('2025-05-18 07:15:00','+10 minutes'), 3, 'Cancelled ** admin ** Guest changed plans', 0),
(9017, 'operator', datetime('2025-05-21 12:32:00','+10 minutes'), 4, 'Extended ** operator ** 0 day 0 hour 30 min Later please', 0),
(9018, 'operator', datetime('2025-05-24 17:49:00','+10 minutes'), 7, 'Timed out ** [System] ** no answer from the runner', 0),
(9019, 'admin', datetime('2025-05-27 07:06:00','+10 minutes'), 0, 'Completed ** admin ** Done', 0),
(9020, 'operator', datetime('2025-05-02 12:23:00','+10 minutes'), 0, 'Completed ** operator ** Done', 0),
(9021, 'operator', datetime('2025-05-05 17:40:00','+10 minutes'), 0, 'Completed ** operator ** Done', 0),
(9022, 'admin', datetime('2025-05-08 07:57:00','+10 minutes'), 0, 'Completed ** admin ** Done', 0),
(9023, 'operator', datetime('2025-05-11 12:14:00','+10 minutes'), 0, 'Completed ** operator ** Done', 0),
(9025, 'admin', datetime('2025-05-17 07:48:00','+10 minutes'), 2, 'Pending ** operator ** Waiting for the guest', 0),
(9026, 'operator', datetime('2025-05-20 12:05:00','+10 minutes'), 3, 'Cancelled ** admin ** Guest changed plans', 0),
(9027, 'operator', datetime('2025-05-23 17:22:00','+10 minutes'), 4, 'Extended ** operator ** 0 day 0 hour 30 min Later please', 0),
(9028, 'admin', datetime('2025-05-26 07:39:00','+10 minutes'), 7, 'Timed out ** [System] ** no answer from the runner', 0),
(9029, 'operator', datetime('2025-05-01 12:56:00','+10 minutes'), 0, 'Completed ** operator ** Done', 0),
(9030, 'operator', datetime('2025-05-04 17:13:00','+10 minutes'), 0, 'Completed ** operator ** Done', 0),
(9031, 'admin', datetime('2025-05-07 07:30:00','+10 minutes'), 0, 'Completed ** admin ** Done', 0),
(9032, 'operator', datetime('2025-05-10 12:47:00','+10 minutes'), 0, 'Completed ** operator ** Done', 0),
(9033, 'operator', datetime('2025-05-13 17:04:00','+10 minutes'), 0, 'Completed ** operator ** Done', 0),
(9035, 'operator', datetime('2025-05-19 12:38:00','+10 minutes'), 2, 'Pending ** operator ** Waiting for the guest', 0),
(9036, 'operator', datetime('2025-05-22 17:55:00','+10 minutes'), 3, 'Cancelled ** admin ** Guest changed plans', 0),
(9037, 'admin', datetime('2025-05-25 07:12:00','+10 minutes'), 4, 'Extended ** operator ** 0 day 0 hour 30 min Later please', 0),
(9038, 'operator', datetime('2025-05-28 12:29:00','+10 minutes'), 7, 'Timed out ** [System] ** no answer from the runner', 0),
(9039, 'operator', datetime('2025-05-03 17:46:00','+10 minutes'), 0, 'Completed ** operator ** Done', 0),
(9040, 'admin', datetime('2025-05-06 07:03:00','+10 minutes'), 0, 'Completed ** admin ** Done', 0);

INSERT INTO tbJobReminder (nJobID, sAddedBy, dtAddedDate, nStatus, sRemarks, nIsNew, sPagingName) VALUES
(9005, '[System]', datetime('2025-05-13 12:08:00','+20 minutes'), 1, 'Job not completed in 20 min - escalated to level 1', 0, '9901'),
(9008, '[System]', datetime('2025-05-22 12:59:00','+30 minutes'), 1, 'Job not completed in 30 min - escalated to level 1', 0, '9901'),
(9015, '[System]', datetime('2025-05-15 17:58:00','+20 minutes'), 1, 'Job not completed in 20 min - escalated to level 1', 0, '9901'),
(9018, '[System]', datetime('2025-05-24 17:49:00','+20 minutes'), 1, 'Job not completed in 20 min - escalated to level 1', 0, '9901'),
(9025, '[System]', datetime('2025-05-17 07:48:00','+20 minutes'), 1, 'Job not completed in 20 min - escalated to level 1', 0, '9901'),
(9028, '[System]', datetime('2025-05-26 07:39:00','+20 minutes'), 1, 'Job not completed in 20 min - escalated to level 1', 0, '9901'),
(9035, '[System]', datetime('2025-05-19 12:38:00','+20 minutes'), 1, 'Job not completed in 20 min - escalated to level 1', 0, '9901'),
(9038, '[System]', datetime('2025-05-28 12:29:00','+30 minutes'), 1, 'Job not completed in 30 min - escalated to level 1', 0, '9901');

INSERT INTO tbCourtesy (JobID, cDate, cTime, Status, Agent, Remarks) VALUES
(9001, '2025-05-01', '09:30:00', 1, 'operator', 'Guest very happy with the service'),
(9009, '2025-05-25', '19:30:00', 1, 'operator', 'Guest very happy with the service'),
(9011, '2025-05-03', '14:30:00', 2, 'operator', 'Guest waited too long');

-- Ad-hoc messages of May 2025.
INSERT INTO tbGroupPaging (AdhocID, dtAddedDate, sAddedBy, sPagingGroupNo, sJobType, sRemarks, nPicture, dtReadDate) VALUES
(901, '2025-05-06 09:15:00', 'admin', '60-3101', '888', 'Spring cleaning of the Harbour Tower lobby at 15:00', 0, '2025-05-06 09:20:00'),
(901, '2025-05-06 09:15:00', 'admin', '60-3102', '888', 'Spring cleaning of the Harbour Tower lobby at 15:00', 0, NULL),
(902, '2025-05-20 18:40:00', 'operator', '60-4101', '888', 'Generator test tomorrow at 07:00', 1, '2025-05-20 18:45:00');

-- The scheduled-job log: a wake-up call created and one erased.
INSERT INTO tbJobMasterScheduleLog (nJobID, dtAddedDate, sAddedBy, sRoomNo, sGuestName, sAssignToUser, sRemarks, dtCreated, nAction) VALUES
(9005, '2025-05-13 06:30:00', 'operator', '1205', 'Amelia Hart', '7101', '1xWake-Up Call ', '2025-05-12 22:10:00', 0),
(9015, '2025-05-18 07:00:00', 'operator', '2208', 'Lucas Fischer', '7101', '1xWake-Up Call ', '2025-05-17 21:05:00', 0),
(9015, '2025-05-18 07:00:00', 'admin', '2208', 'Lucas Fischer', '7101', '1xWake-Up Call ', '2025-05-17 23:30:00', 1);

-- PMS events.
INSERT INTO tbPmsiSMS (dtAddedDate, sRoomNo, sGuestName, sActivity, sMessage) VALUES
('2025-05-04 14:02:00', '1104', 'Oliver Grant', 'Check-in', 'Welcome SMS sent'),
('2025-05-07 11:45:00', '1104', 'Oliver Grant', 'Check-out', 'Thank-you SMS sent'),
('2025-05-09 15:30:00', '2203', 'Isabel Duarte', 'Check-in', 'Welcome SMS sent'),
('2025-05-09 16:10:00', '2203', 'Isabel Duarte', 'Room move', 'Moved to 2301');

-- Linen and material postings.
INSERT INTO tbLinen (room, ItemID, qty, txnDate, maid) VALUES
('1101', 1, 4, '2025-05-05 10:12:00', '3101'),
('1101', 3, 2, '2025-05-05 10:15:00', '3101'),
('1102', 2, 3, '2025-05-05 11:02:00', '3102'),
('1205', 4, 2, '2025-05-12 09:40:00', '3103'),
('2101', 1, 2, '2025-05-12 10:05:00', '3201'),
('2101', 3, 2, '2025-05-12 10:08:00', '3201'),
('2203', 2, 5, '2025-05-19 13:20:00', '3202');

INSERT INTO tbMaterial (nJobID, sItemID, sItemQty, sLastUpdate, postby) VALUES
(9001, 1, '2', '2025-05-01 08:30:00', '3101'),
(9001, 2, '2', '2025-05-01 08:31:00', '3101'),
(9007, 3, '1', '2025-05-19 12:05:00', '3103'),
(9013, 4, '6', '2025-05-09 16:20:00', '5101');

-- Room assignments, duty rosters and their completion records (12 May 2025).
INSERT INTO tbAssignRoom (Date, Room, Property, Floor, AssignTo, sPagerNo, Remarks) VALUES
('12/05/2025', '1101', 'Harbour Tower', '1', 'Aisha Rahman', '3101', 'VIP arrival, check the minibar'),
('12/05/2025', '1102', 'Harbour Tower', '1', 'Aisha Rahman', '3101', ''),
('12/05/2025', '1201', 'Harbour Tower', '2', 'Chloe Lim', '3103', 'Late check-out'),
('12/05/2025', '2101', 'Garden Wing', '1', 'Farid Ismail', '3201', '');

INSERT INTO tbDutyRoster (roomNumber, status, maid, supervisor, workDate, priority, active, remark, maidInTime) VALUES
('1101', 'VD', '3101', '3105', '2025-05-12 00:00:00', 1, 'Y', 'VIP arrival', '2025-05-12 09:05:00'),
('1102', 'OD', '3101', '3105', '2025-05-12 00:00:00', 2, 'Y', '', '2025-05-12 09:50:00'),
('1201', 'OD', '3103', '3105', '2025-05-12 00:00:00', 1, 'Y', 'Late check-out', '2025-05-12 13:10:00'),
('2101', 'VD', '3201', '3105', '2025-05-12 00:00:00', 1, 'Y', '', '2025-05-12 09:20:00');

INSERT INTO tbDutyRosterReport (workDate, roomNumber, maid, supervisor, maidInTime, maidOutTime, status, remark) VALUES
('2025-05-12 00:00:00', '1101', '3101', '3105', '2025-05-12 09:05:00', '2025-05-12 09:47:00', 'Completed', 'Inspected'),
('2025-05-12 00:00:00', '1102', '3101', '3105', '2025-05-12 09:50:00', '2025-05-12 10:22:00', 'Completed', ''),
('2025-05-12 00:00:00', '1201', '3103', '3105', '2025-05-12 13:10:00', '2025-05-12 13:58:00', 'Completed', ''),
('2025-05-12 00:00:00', '2101', '3201', '3105', '2025-05-12 09:20:00', NULL, 'In progress', 'Guest asked to come back');

-- A duty-manager case of May 2025.
INSERT INTO tbDMLog (ID, Property, CreatedDate, CreatedBy, Room, GuestName, sCheckIn, sLanguage, sLocation,
    ArrivalDate, DepartureDate, sStatus, CaseGroup, CaseDept, IncidentDate, sAttachment,
    IncidentDetail, IncidentFinding, ClosedDate, ClosedBy, CancelledDate, CancelledBy, bRoom) VALUES
(901, '1 - Harbour Tower', '2025-05-14 21:10:00', 'admin', '1206', 'Sofia Marquez', 'Checked in 13 May', 'ES', 'Harbour Tower',
    '2025-05-13', '2025-05-17', 'Completed', 'Complaint', 'Food & Beverage - Late delivery', '2025-05-14 20:30:00', '0',
    'Room-service dinner arrived fifty minutes after the order.', 'Kitchen short of staff; dessert offered on the house.',
    '2025-05-15 09:00:00', 'admin', NULL, NULL, 1);

-- Lost and found items.
INSERT INTO tbLostAndFound (LostID, itemdesc, locationId, postdatetime, lastupdate, maid_id, status, numberOfPhoto, lastupdate_maid_id) VALUES
(901, 'Black leather wallet', '1L01', '2025-05-03 10:20:00', '2025-05-04 16:00:00', '3101', 0, 0, '9101'),
(902, 'Silver wristwatch', '2203', '2025-05-10 12:45:00', '2025-05-10 12:45:00', '3202', 1, 0, '3202'),
(903, 'Blue umbrella', '2L02', '2025-05-21 08:05:00', '2025-05-21 08:05:00', '3201', 1, 0, '3201');

COMMIT;
