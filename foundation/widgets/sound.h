#pragma once
// Sound: the alert waves the main window and the notice window play.
#include <QString>

namespace Module_Main {

// Starts playing the wave file in the background and returns True at once; a missing file
// or a machine without sound plays nothing. Only a failure to start the player is reported
// ("PlayASoundFile : ") and gives False.
bool PlayASoundFile(const QString& wavPath);

} // namespace Module_Main
