#pragma once
// Brakkel: queues one outgoing SMS in the SMS gateway's table GNS_MessageTx, reached
// through the ODBC data source "sms". Loaded and called by an outside program.

#if defined(__GNUC__)
#define BRAKKEL_EXPORT __attribute__((visibility("default")))
#else
#define BRAKKEL_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Inserts one GNS_MessageTx row: msg_receiver = "+" followed by number, msg_text = text
// (given only when text is not empty); the other columns take the table's defaults.
// Both arguments are zero-terminated narrow strings; a null pointer counts as "".
// Failures are reported on stderr only. A database error (undefined data source, server
// unreachable, missing table, rejected insert ...) prints "Error Occur in Brakkel.dll: "
// with the driver's message and returns without a row. A connection that ends without an
// error but without being opened (the driver's connection dialog cancelled) prints
// "Cannot open smsDB in Brakkel.dll" and ends the calling process with exit code 1.
BRAKKEL_EXPORT void Brakkel(const char* number, const char* text);

// The type of the export, for callers that load the library at run time.
typedef void (*BrakkelFunction)(const char* number, const char* text);

#ifdef __cplusplus
}
#endif
