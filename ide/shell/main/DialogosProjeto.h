#pragma once

// Gives the projects their options dialogs (equipment and block projects) and the project tree
// the block variables editor.
void InstalarDialogosProjeto();
