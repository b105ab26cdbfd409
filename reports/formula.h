#pragma once
// Record selection formulas: the report windows select records with a small formula language
// ({table.column} fields, text and number literals, datetime('yyyy-mm-dd hh:mm:ss'),
// Year(x), LEFT(x, n), IsNull(x), Like '*…*', the comparisons = <> >= <= > <, And / Or / Not and
// brackets, and the report's own formula fields such as {@status}). TranslateFormula turns one
// into the WHERE condition of a parameterised statement: every literal of the formula (texts,
// numbers, dates, like patterns) becomes a bound value, so nothing the operator typed into a
// selection ever becomes statement text.
//
//   formula    := [ or_expr ]                        (empty: every record)
//   or_expr    := and_expr { OR and_expr }
//   and_expr   := not_expr { AND not_expr }
//   not_expr   := [ NOT ] primary
//   primary    := "(" or_expr ")" | operand op operand | IsNull(operand)
//   op         := = | <> | >= | <= | > | < | LIKE
//   operand    := {table.column} | {@name} | 'text' | number | datetime('…') | Year(operand)
//                 | LEFT(operand, number)
// Keywords and function names are read without case; a quote inside a text is doubled.
#include "foundation/sqldialect.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace Reports {

// What a report offers to its formula: the tables of its query (a field of any other table is
// refused) and its formula fields as SQL expressions (name without "@", any case).
struct FormulaScope {
    QStringList tables;
    QHash<QString, QString> formulas; // lower-case name -> SQL expression
};

// A WHERE condition with its "?" placeholders and the values bound to them, in order.
struct SqlCondition {
    QString sql; // "" for an empty formula (no condition)
    QVariantList values;
};

// Translates a formula for a database dialect. False with a description in errText when the
// formula does not parse, names a table the report does not read, or a formula field the
// report does not define.
bool TranslateFormula(const QString& formula, const FormulaScope& scope, SqlDialect::Target target,
                      SqlCondition& out, QString& errText);

// A text as a formula text literal: in quotes, with its quotes doubled. The report windows
// compose their formulas with it, so a typed quote stays part of the value.
QString FormulaText(const QString& value);

} // namespace Reports
