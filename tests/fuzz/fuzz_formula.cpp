// The report selection formulas: any formula translates or is refused without harm, and a
// value typed into a selection only ever reaches the statement as a bound value.
#include "fuzzsupport.h"

#include "reports/formula.h"

FUZZ_INITIALISE

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const auto target = (data[0] & 1) ? SqlDialect::Target::PostgreSQL : SqlDialect::Target::SQLite;
    Fuzz::Pieces in(data + 1, size - 1);
    Reports::FormulaScope scope;
    scope.tables = {QStringLiteral("tbJobMaster"), QStringLiteral("tbJobFollowUp")};
    scope.formulas.insert(QStringLiteral("status"), QStringLiteral("tbJobMaster.nStatus"));

    // Any formula at all.
    const QString formula = Fuzz::Text(in.Next());
    Reports::SqlCondition any;
    QString err;
    if (Reports::TranslateFormula(formula, scope, target, any, err))
        FUZZ_CHECK(any.values.size() <= any.sql.count(QLatin1Char('?')), formula + QStringLiteral("\n-> ") + any.sql);

    // A typed value in the form the report windows compose: bound, never statement text. The
    // statement is the same whatever was typed.
    auto compose = [](const QString& value) {
        return QStringLiteral("{tbJobMaster.sRoomNo} = ") + Reports::FormulaText(value) +
               QStringLiteral(" And {tbJobMaster.sRemark} Like ") +
               Reports::FormulaText(QStringLiteral("*") + value + QStringLiteral("*"));
    };
    const QString typed = Fuzz::TypedText(in.Rest());
    const QString composed = compose(typed);
    Reports::SqlCondition cond, plain;
    FUZZ_CHECK(Reports::TranslateFormula(composed, scope, target, cond, err), composed + QStringLiteral("\n") + err);
    FUZZ_CHECK(cond.values.size() == 2 && cond.values[0].toString() == typed,
               composed + QStringLiteral("\n-> ") + cond.sql);
    FUZZ_CHECK(Reports::TranslateFormula(compose(QStringLiteral("x")), scope, target, plain, err), err);
    FUZZ_CHECK(cond.sql == plain.sql, composed + QStringLiteral("\n-> ") + cond.sql);
    return 0;
}
