/*
 * Gives the four hooks their storage; they start empty, and calling an empty std::function throws.
 */
#include "mainwindow/gridcommands.h"

namespace GridCommands {

std::function<void(const QString&)> OpenJobView;
std::function<bool(const QString&, const QString&, const QString&)> OpenFollowUp;
std::function<void(const QString&)> OpenCourtesy;
std::function<void(const QString&)> OpenAssign;

} // namespace GridCommands
