#pragma once

// Installs the shell's dialogs behind the model's services (message boxes, file, colour and font
// dialogs, the shapes' property dialogs) and the packages' bridge to the message box. Called once
// by the program at start-up, after the application object exists.
void InstalarDialogosShell();
