#pragma once

// Gives the projects their options dialogs (equipment and block projects).
void InstalarDialogosProjeto();
