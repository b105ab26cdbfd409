-- Job lookup and follow-up: two photos taken by the runner of job 10001 (extra towels), as the
-- mobile app stores them: a path below the web folder of the server host, ending in IMG_...
-- The job view downloads them from the web endpoint (<URL>/<sPath>).
BEGIN TRANSACTION;

INSERT INTO tbMobilePhoto (nJobID, sPath, nPhotoType) VALUES
(10001, 'uploads/job/10001/IMG_10001_1.jpg', 'Job'),
(10001, 'uploads/job/10001/IMG_10001_2.jpg', 'Job');

COMMIT;
