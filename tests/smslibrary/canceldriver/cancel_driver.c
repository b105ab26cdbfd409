/* A stand-in ODBC driver whose connection always ends as when the user cancels the
 * driver's connection dialog: SQLDriverConnect returns SQL_NO_DATA and no error. */
#include <sql.h>
#include <sqlext.h>
#include <stdlib.h>

/* Keeps these functions visible to the driver manager, which looks them up by name, even in a
   build that hides symbols by default. */
#define EXPORT __attribute__((visibility("default")))

static int handles;

/* The handles are plain blocks of memory: no function here looks inside them, so only a distinct
   address that is not null matters. The type makes no difference. */
EXPORT SQLRETURN SQL_API SQLAllocHandle(SQLSMALLINT type, SQLHANDLE input, SQLHANDLE* output)
{
    (void)type;
    (void)input;
    *output = (SQLHANDLE)malloc(16);
    ++handles;
    return *output ? SQL_SUCCESS : SQL_ERROR;
}

EXPORT SQLRETURN SQL_API SQLFreeHandle(SQLSMALLINT type, SQLHANDLE handle)
{
    (void)type;
    free(handle);
    --handles;
    return SQL_SUCCESS;
}

EXPORT SQLRETURN SQL_API SQLSetEnvAttr(SQLHENV env, SQLINTEGER attribute, SQLPOINTER value,
                                       SQLINTEGER length)
{
    (void)env;
    (void)attribute;
    (void)value;
    (void)length;
    /* Accepts each attribute without storing it, so that the caller gets as far as connecting. */
    return SQL_SUCCESS;
}

EXPORT SQLRETURN SQL_API SQLDriverConnect(SQLHDBC dbc, SQLHWND window, SQLCHAR* in,
                                          SQLSMALLINT inLength, SQLCHAR* out,
                                          SQLSMALLINT outMax, SQLSMALLINT* outLength,
                                          SQLUSMALLINT completion)
{
    (void)dbc;
    (void)window;
    (void)in;
    (void)inLength;
    (void)out;
    (void)outMax;
    (void)completion;
    /* The caller may pass no length pointer; where it does, zero tells it that no connection
       string was completed. */
    if (outLength)
        *outLength = 0;
    return SQL_NO_DATA;
}

/* Ends in the same way as SQLDriverConnect, so the outcome does not depend on which of the two
   calls is used. */
EXPORT SQLRETURN SQL_API SQLConnect(SQLHDBC dbc, SQLCHAR* dsn, SQLSMALLINT dsnLength,
                                    SQLCHAR* user, SQLSMALLINT userLength, SQLCHAR* password,
                                    SQLSMALLINT passwordLength)
{
    (void)dbc;
    (void)dsn;
    (void)dsnLength;
    (void)user;
    (void)userLength;
    (void)password;
    (void)passwordLength;
    return SQL_NO_DATA;
}

EXPORT SQLRETURN SQL_API SQLDisconnect(SQLHDBC dbc)
{
    (void)dbc;
    return SQL_SUCCESS;
}

EXPORT SQLRETURN SQL_API SQLGetDiagRec(SQLSMALLINT type, SQLHANDLE handle, SQLSMALLINT record,
                                       SQLCHAR* state, SQLINTEGER* native, SQLCHAR* message,
                                       SQLSMALLINT messageMax, SQLSMALLINT* messageLength)
{
    (void)type;
    (void)handle;
    (void)record;
    (void)state;
    (void)native;
    (void)message;
    (void)messageMax;
    (void)messageLength;
    /* Says that there is no diagnostic record, whichever number is asked for, and leaves the
       output arguments untouched. This is what makes the ended connection one without an error. */
    return SQL_NO_DATA;
}
